# Runs the song builder for the build with the build's job count: NETSWISH_SONG_JOBS when it
# is configured, else CMAKE_BUILD_PARALLEL_LEVEL from the build's environment, else 2 (the
# build tool does not say how many jobs it was given, and every core of a shared machine is
# not ours to take).
#   cmake -DTOOL=... -DSONGS=... -DASSETS=... -DSERVER=... -DCACHE=... [-DJOBS=N] -P BuildSongs.cmake
set(jobs 2)
if(JOBS MATCHES "^[1-9][0-9]*$")
  set(jobs ${JOBS})
elseif("$ENV{CMAKE_BUILD_PARALLEL_LEVEL}" MATCHES "^[1-9][0-9]*$")
  set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
endif()
execute_process(
  COMMAND ${TOOL} build --songs ${SONGS} --assets ${ASSETS} --server ${SERVER} --cache ${CACHE} --jobs ${jobs}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Building the songs failed (exit ${result})")
endif()
