/*
 * Gives the house ads' event texts compile-time names, so that code matching them shares one
 * spelling. The prefix groups them and the suffix tells the step; there is no state. Compare an
 * incoming text by content, as std::string's == does, because == on two const char* values
 * compares addresses.
 */
#pragma once
// The event texts the house-ads plug-in reports back, each equal to its own name.
namespace Orbrook::CrossPromotion {

struct InHouseEventCallback {
  static constexpr const char* Cpro_init_fail = "Cpro_init_fail";
  static constexpr const char* Cpro_loaded = "Cpro_loaded";
  static constexpr const char* Cpro_error = "Cpro_error";
  static constexpr const char* Cpro_Request = "Cpro_Request";
  static constexpr const char* fullads_init = "fullads_init";
  static constexpr const char* fullads_show = "fullads_show";
  static constexpr const char* fullads_click = "fullads_click";
  static constexpr const char* fullads_close = "fullads_close";
  static constexpr const char* fullads_end = "fullads_end";
  static constexpr const char* fullads_error = "fullads_error";
  static constexpr const char* videoads_init = "videoads_init";
  static constexpr const char* videoads_show = "videoads_show";
  static constexpr const char* videoads_click = "videoads_click";
  static constexpr const char* videoads_close = "videoads_close";
  static constexpr const char* videoads_end = "videoads_end";
  static constexpr const char* videoads_error = "videoads_error";
  // Unlike the two groups above, the banner group has no init, end or error text.
  static constexpr const char* bannerads_show = "bannerads_show";
  static constexpr const char* bannerads_click = "bannerads_click";
  static constexpr const char* bannerads_close = "bannerads_close";
};

}  // namespace Orbrook::CrossPromotion
