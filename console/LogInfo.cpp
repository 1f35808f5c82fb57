/*
 * Turns a log message into page text, measuring and cutting it by UTF-8 characters, not bytes.
 */
#include "console/LogInfo.h"

#include "console/LogInfoFilter.h"

namespace Fennic::GMConsole {
namespace {

// In UTF-8, bytes of the form 10xxxxxx continue a character; counting the others counts
// characters, so the two bytes C3 A9 are one.
bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += ContinuationByte(c) ? 0 : 1;
  return count;
}

// The last `count` characters (UTF-8 sequences are never split).
std::string LastCharacters(const std::string& text, size_t count) {
  size_t at = text.size();
  while (at > 0 && count > 0) {
    --at;
    // Counts down at a leading byte only, so the cut falls where a character starts.
    if (!ContinuationByte(text[at])) --count;
  }
  return text.substr(at);
}

}  // namespace

const char* FilterName(LogInfoFilter filter) {
  switch (filter) {
    case LogInfoFilter::VERBOSE: return "VERBOSE";
    case LogInfoFilter::INFO: return "INFO";
    case LogInfoFilter::WARNING: return "WARNING";
    case LogInfoFilter::ERROR: return "ERROR";
    case LogInfoFilter::EXCEPTION: return "EXCEPTION";
  }
  return "VERBOSE";
}

std::string LogInfo::ShownText(bool full) const {
  std::string text;
  // 1000 characters are shown whole; of 1001, the first 2 are dropped and 999 stay.
  if (CharacterCount(logString) > kShownCharacters) {
    text = LastCharacters(logString, kShownCharacters - 1);
    text += "\n... (limit show)";
  } else {
    text = logString;
    text += '\n';
  }
  if (full && !logTrace.empty()) {
    text += "<= ";
    text += logTrace;
  }
  text += "\n-------------------------";
  return text;
}

}  // namespace Fennic::GMConsole
