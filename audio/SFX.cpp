/*
 * A plain switch turns each effect id into its name.
 */
#include "audio/SFX.h"

std::string_view SFXName(SFX id) {
  switch (id) {
    case SFX::btn_click:
      return "btn_click";
    case SFX::unlock:
      return "unlock";
    case SFX::TOTAL:
      return "TOTAL";
  }
  return {};
}
