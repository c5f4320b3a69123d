#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/App.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// Bool parameters by name: unset names read false, each name keeps its own value, the values survive the
// component being disabled and frames going by, and a copy of the object starts with the original's values and
// goes its own way.
TEST(Animator, BoolParametersByNameKeptThroughDisablingAndCopied) {
  App app;
  Scene scene;
  Object& banner = scene.CreateObject("Banner");
  Animator& animator = banner.AddComponent<Animator>();
  EXPECT_FALSE(animator.GetBool("showBanner"));
  animator.SetBool("showBanner", true);
  animator.SetBool("liked", false);
  animator.SetBool("liked", true);
  animator.SetBool("liked", false);
  EXPECT_TRUE(animator.GetBool("showBanner"));
  EXPECT_FALSE(animator.GetBool("liked"));
  EXPECT_FALSE(animator.GetBool("showbanner")) << "names are exact";

  animator.SetEnabled(false);
  scene.RunFrames(3);
  EXPECT_FALSE(animator.Enabled());
  EXPECT_TRUE(animator.GetBool("showBanner"));
  animator.SetEnabled(true);

  Object& copy = scene.Instantiate(banner);
  Animator* copied = copy.GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &animator);
  EXPECT_TRUE(copied->Enabled());
  EXPECT_TRUE(copied->GetBool("showBanner"));
  copied->SetBool("showBanner", false);
  EXPECT_TRUE(animator.GetBool("showBanner")) << "the copy has its own values";

  animator.SetEnabled(false);
  EXPECT_FALSE(scene.Instantiate(banner).GetComponent<Animator>()->Enabled()) << "a disabled one copies disabled";
}

} // namespace
} // namespace engine
