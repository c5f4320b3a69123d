// A chat conversation at rest costs its frames no allocation (support/AllocationCounter.h counts them).
#include <gtest/gtest.h>

#include "engine/Tween.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "player/ChatSMSView.h"
#include "support/AllocationCounter.h"
#include "support/ChatList.h"

namespace {

// 1,000 bubbles of a replayed conversation (the newest 100 active) and a few live ones whose slides, the typing of
// an incoming line and the scroll to the end have played out: the frames only compare, laid out and drawn.
TEST(ChatIdleFrame, AConversationAtRestTicksAndDrawsWithoutAllocating) {
  FK_SKIP_UNDER_ASAN();
  test::ChatListScene s;
  s.History(1000);
  s.list.SetupMe("Sam", "Here it is.", false, false);
  s.list.SetupNarrative("Narrator", "She nods.", false);
  s.list.SetupNPC(test::ChatListScene::Line("Thanks, see you at the pier.", false), false, nullptr);
  s.list.ScrollDownAll();
  s.scene.RunFor(3);
  engine::Object& content = s.list.container->GetObject();
  ASSERT_EQ(s.list.BubbleCount(), 1003);
  ASSERT_EQ(s.list.ActiveBubbleCount(), fk::ChatPlayPhoneSMS::kMaxActiveBubbles);
  const auto& newest = *content.Child(content.ChildCount() - 1)->GetComponent<fk::ChatSMSView>();
  ASSERT_FALSE(newest.IsTyping());
  for (std::size_t i = 0; i < content.ChildCount(); ++i)
    ASSERT_EQ(engine::Tween::ActiveCount(*content.Child(i)), 0) << "bubble " << i;
  ASSERT_EQ(engine::Tween::ActiveCount(s.list.scrollRect->GetObject()), 0);

  engine::render::Renderer& renderer = engine::render::Renderer::For(s.scene);
  ASSERT_TRUE(renderer.Render());
  s.scene.RunFrames(3);
  ASSERT_FALSE(renderer.Render());
  const float height = s.list.container->Height();
  const float at = s.list.scrollRect->verticalNormalizedPosition();

  test::ExpectIdleFramesDrawAndAllocateNothing(s.scene, renderer);
  EXPECT_FLOAT_EQ(s.list.container->Height(), height);
  EXPECT_FLOAT_EQ(s.list.scrollRect->verticalNormalizedPosition(), at);
}

} // namespace
