# Writes the catalogue source from the song descriptions:
#   cmake -DSONGS_DIR=<songs> -DOUTPUT=<file.cpp> -P GenerateCatalogue.cmake
# Stops with a message naming the file when a description is broken or the indexes do not
# run 0..45 exactly once each.
file(GLOB files ${SONGS_DIR}/*.json)
set(count 0)
foreach(f ${files})
  file(READ ${f} text)
  string(JSON index ERROR_VARIABLE err GET "${text}" index)
  if(err)
    message(FATAL_ERROR "${f}: ${err}")
  endif()
  if(DEFINED row_${index})
    message(FATAL_ERROR "${f}: index ${index} is also used by ${file_${index}}")
  endif()
  set(file_${index} ${f})
  foreach(field stem title lockBy style bpm)
    string(JSON ${field} ERROR_VARIABLE err GET "${text}" ${field})
    if(err)
      message(FATAL_ERROR "${f}: missing ${field}")
    endif()
  endforeach()
  string(JSON artist ERROR_VARIABLE noArtist GET "${text}" artist)
  if(noArtist OR artist STREQUAL "")
    set(name "${title}")
  else()
    set(name "${title}_${artist}")
  endif()
  string(JSON server ERROR_VARIABLE noServer GET "${text}" serverName)
  if(noServer)
    set(server "${stem}")
  endif()
  foreach(v name stem server style)
    string(REPLACE "\\" "\\\\" ${v} "${${v}}")
    string(REPLACE "\"" "\\\"" ${v} "${${v}}")
  endforeach()
  set(row_${index} TRUE)
  set(stem_${index} "${stem}")
  set(name_${index} "${name}")
  set(server_${index} "${server}")
  set(lock_${index} "${lockBy}")
  set(style_${index} "${style}")
  set(bpm_${index} "${bpm}")
  math(EXPR count "${count} + 1")
endforeach()
if(NOT count EQUAL 46)
  message(FATAL_ERROR "songs/ holds ${count} song descriptions; the catalogue has 46 rows")
endif()
set(stems "")
set(names "")
set(servers "")
set(locks "")
set(styles "")
set(bpms "")
foreach(i RANGE 45)
  if(NOT DEFINED row_${i})
    message(FATAL_ERROR "no song description has index ${i}")
  endif()
  string(APPEND stems "    \"${stem_${i}}\",\n")
  string(APPEND names "    \"${name_${i}}\",\n")
  string(APPEND servers "    \"${server_${i}}\",\n")
  string(APPEND locks "    ${lock_${i}},\n")
  string(APPEND styles "    \"${style_${i}}\",\n")
  string(APPEND bpms "    ${bpm_${i}},\n")
endforeach()
set(out "// Generated from songs/*.json by songs/GenerateCatalogue.cmake; do not edit.
#include \"songs/SongCatalogue.h\"

namespace songs_catalogue {

const std::array<std::string_view, kSongCount> kSongFileList{
${stems}};
const std::array<std::string_view, kSongCount> kSongNameList{
${names}};
const std::array<std::string_view, kSongCount> kSongServerFileList{
${servers}};
const std::array<int, kSongCount> kSongLockBy{
${locks}};
const std::array<std::string_view, kSongCount> kSongStyle{
${styles}};
const std::array<int, kSongCount> kSongBpm{
${bpms}};

}  // namespace songs_catalogue
")
file(WRITE ${OUTPUT}.tmp "${out}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
