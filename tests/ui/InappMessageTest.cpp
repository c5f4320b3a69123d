/*
 * Opens the same modal twice through the navigation service and closes it with a different button
 * each time, checking that both clicks close it and that only the action button writes its log
 * line.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "support/PopupScene.h"
#include "ui/InappMessageCanvas.h"

using namespace fk;

namespace {

class InappMessageTest : public ::testing::Test, public test::PopupScene {
protected:
  InappMessageTest() : modal(Add<InappMessageCanvas>("InappMessageCanvas")) {}
  InappMessageCanvas& modal;
};

TEST_F(InappMessageTest, BothButtonsCloseAndOnlyTheActionIsLogged) {
  struct Case {
    const char* button;
    bool logged;
  } cases[] = {{"Panel/ActionButton", true}, {"Panel/CloseButton", false}};
  for (const Case& c : cases) {
    Nav().PushModal(&modal, {});
    Settle();
    EXPECT_TRUE(modal.GetObject().ActiveSelf()) << c.button;
    engine::LogCapture log;
    EXPECT_TRUE(Click(modal.GetObject(), c.button)) << c.button;
    EXPECT_EQ(log.Contains("@@@ Do Action ..."), c.logged) << c.button;
    EXPECT_TRUE(Modals().empty()) << c.button;
    // The modal leaves the list at the click itself; its object is expected inactive only after
    // settling.
    Settle();
    EXPECT_FALSE(modal.GetObject().ActiveSelf()) << c.button;
  }
}

} // namespace
