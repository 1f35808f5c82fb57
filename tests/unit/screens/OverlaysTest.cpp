/*
 * Checks the timing of the waiting, ad-loading and warning overlays, each reached through its
 * single instance. Hide does not close an overlay at once but after a short delay, so the order
 * and spacing of Show and Hide calls matter, and the tests step time forward between them.
 */
#include <gtest/gtest.h>

#include "screens/UI_LoadingAds.h"
#include "screens/UI_Waitting.h"
#include "screens/WarningUI.h"
#include "tests/unit/screens/ScreensFixture.h"

using Overlays = ScreensFixture;

TEST_F(Overlays, ShowSoonAfterHideKeepsTheOverlayOpen) {
  UI_Waitting& waiting = *UI_Waitting::Instance();
  UI_Waitting::Show();
  app.RunSeconds(0.5);
  UI_Waitting::Hide();
  // Still inside the delay of the hide, so the Show that follows has to cancel it; otherwise the
  // container would close during the next half second.
  app.RunSeconds(0.1);
  UI_Waitting::Show();
  app.RunSeconds(0.5);
  EXPECT_TRUE(waiting.container->ActiveSelf());
  UI_Waitting::Hide();
  app.RunSeconds(0.3);
  EXPECT_FALSE(waiting.container->ActiveSelf());

  UI_LoadingAds::Show();
  UI_LoadingAds::Hide();
  EXPECT_TRUE(UI_LoadingAds::Instance()->container->ActiveSelf());
  app.RunSeconds(0.3);
  EXPECT_FALSE(UI_LoadingAds::Instance()->container->ActiveSelf());
}

TEST_F(Overlays, BarTakesAtLeastOneSecondToFill) {
  UI_Waitting::Show();
  UI_Waitting::Reset();
  UI_Waitting::SetProgress(1);
  engine::UiImage& bar = *UI_Waitting::Instance()->img_barFill;
  // Progress was set to 1 in one step, yet after 0.5 s the bar is only about half full: the fill
  // follows at a limited speed.
  app.RunSeconds(0.5);
  EXPECT_GT(bar.fillAmount, 0.3f);
  EXPECT_LT(bar.fillAmount, 0.7f);
  app.RunSeconds(0.6);
  EXPECT_FLOAT_EQ(bar.fillAmount, 1);
  UI_Waitting::Reset();
  EXPECT_FLOAT_EQ(bar.fillAmount, 0);
}

TEST_F(Overlays, WarningFlashRestartsFromItsStart) {
  WarningUI& warning = *WarningUI::Instance();
  warning.Play();
  app.RunFrames(1);
  EXPECT_TRUE(warning.twA->IsPlaying());
  app.RunSeconds(1);
  EXPECT_FALSE(warning.twA->IsPlaying());
  EXPECT_FLOAT_EQ(warning.twA->Fraction(), 1);
  // The flash has run to fraction 1, so a second Play must rewind it and not leave it at its end.
  warning.Play();
  EXPECT_LT(warning.twA->Fraction(), 0.1f);
}
