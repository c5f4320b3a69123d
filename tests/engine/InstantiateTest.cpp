/*
 * Exercises Scene::Instantiate, which copies an object together with its children and components.
 * The fixture builds one panel tree under a canvas, the tests copy it or a tree of their own, and
 * the copy is then compared with the original and changed to see that the two are independent. The
 * small component classes at the top supply what the checks need: refs to be remapped, hooks
 * written to a journal, a child built on creation, and classes without a Clone of their own.
 * Several tests call Scene::Tick between steps, because Start hooks, destruction and layout are
 * checked after a frame has passed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RefRemap.h"
#include "engine/Scene.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/world/SpriteRenderer.h"

using namespace engine;
using namespace engine::ui;

namespace {

using Journal = std::vector<std::string>;

// Holds refs of each kind, as game components do.
class Holder : public Component {
public:
  Ref<Object> object;
  Ref<Component> component;
  Ref<Text> text;

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  // Runs on the copy. In the tests a ref into the copied tree comes back pointing at the matching
  // copy, a ref to something outside comes back unchanged, and a ref to a component that was left
  // out comes back null. A ref field added to this class must get a line here too, or it keeps
  // whatever Clone gave it.
  void RemapRefs(const RefRemap& remap) override {
    object = remap(object);
    component = remap(component);
    text = remap(text);
  }
};

// Writes its hooks to a journal; copies keep writing to it under their tag.
class Recorder : public Component {
public:
  // Keeps a pointer to the caller's journal, not a copy of it, so a cloned recorder writes to the
  // same list. The journal must therefore live for as long as any of these hooks can run.
  Recorder(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}

protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  void OnCreated() override { Note("OnCreated"); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }

private:
  // Gives entries such as "root:Awake". A copy has the same tag as its original, so the journal
  // alone does not tell which of the two wrote an entry; the test clears it at the right moments
  // instead.
  void Note(const char* hook) { journal_->push_back(tag_ + ":" + hook); }
  Journal* journal_;
  std::string tag_;
};

// Builds a child object when created, as a widget with parts does.
class Builder : public Component {
protected:
  std::unique_ptr<Component> Clone() const override { return CloneAs(*this); }
  // Shows up a creation hook that runs twice: if a copy ran this again it would hold two children
  // named Part, the copied one and a new one.
  void OnCreated() override { GetScene().CreateObject("Part", &GetObject()); }
};

// Overrides nothing, so there is no way to make another object of this class from a Component
// pointer, and Instantiate has to leave it out.
class Plain : public Component {};
// A Clone inherited from Image knows nothing of this class and would give back an object of
// another type, which is why Instantiate is expected to refuse it instead of using that Clone.
class Image2 : public Image {}; // has only its base class's Clone

// A 1000 x 2000 screen with a root canvas. The tree to copy:
//   Canvas/Panel            CanvasGroup, Image, Holder
//     Title                 Text
//     List                  ScrollRect (content and viewport inside), Image
//       Viewport            Image
//         Content           VerticalLayoutGroup
//     Hidden (inactive)     Image (disabled)
//   Canvas/Elsewhere        Text (outside the copy)
class InstantiateTest : public ::testing::Test {
protected:
  // The objects used here already exist when the body runs, since they are made by the member
  // initialisers below. The body adds the components and the values that the first test looks for
  // in the copy.
  InstantiateTest() {
    app.Headless()->screenWidth = 1000;
    app.Headless()->screenHeight = 2000;
    canvas.AddComponent<Canvas>().sortingOrder = 3;

    auto& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    group.interactable = false;
    auto& back = panel.AddComponent<Image>();
    back.sprite = "Panels/Back";
    back.color = {0.1f, 0.2f, 0.3f, 0.4f};
    back.fillAmount = 0.25f;
    back.preserveAspect = true;
    RectTransform& rect = RectTransform::Of(panel);
    // Stretches the panel with the screen and adds an offset, a pivot and a scale, so that a copy
    // which missed any one of these would have another rectangle.
    rect.anchorMin = {0, 0.1f};
    rect.anchorMax = {1, 0.9f};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {12, -34};
    rect.sizeDelta = {-20, -40};
    rect.localScale = {2, 3, 1};

    auto& title = scene.CreateObject("Title", &panel).AddComponent<Text>();
    title.text = "<b>Hello</b>";
    title.fontSize = 22;
    title.alignment = TextAnchor::MiddleCenter;
    title.bestFit = true;

    Object& list = scene.CreateObject("List", &panel);
    RectTransform::Of(list).sizeDelta = {400, 300};
    scroll = &list.AddComponent<ScrollRect>();
    list.AddComponent<Image>();
    Object& viewport = scene.CreateObject("Viewport", &list);
    viewport.AddComponent<Image>();
    RectTransform::Of(viewport).sizeDelta = {400, 300};
    Object& content = scene.CreateObject("Content", &viewport);
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 7;
    layout.controlHeight = false;
    RectTransform& contentRect = RectTransform::Of(content);
    contentRect.anchorMin = contentRect.anchorMax = contentRect.pivot = {0.5f, 1};
    // The content is 900 high in a viewport of 300, which leaves 600 to scroll. The ref test
    // relies on that number when it scrolls the copy to the end.
    contentRect.sizeDelta = {400, 900};
    // Both refs lead from List to objects below it, so a copy of the panel must have them pointing
    // at its own Viewport and Content.
    scroll->content = &contentRect;
    scroll->viewport = &RectTransform::Of(viewport);

    Object& hidden = scene.CreateObject("Hidden", &panel);
    hidden.AddComponent<Image>().SetEnabled(false);
    hidden.SetActive(false);

    outsideText = &elsewhere.AddComponent<Text>();
    holder = &panel.AddComponent<Holder>();
    // Two refs lead into the panel's own tree and one to the text under Elsewhere. A copy of the
    // panel must change the first two and leave the third alone.
    holder->object = &viewport;
    holder->component = &title;
    holder->text = outsideText;
  }

  App app;
  Scene scene;
  // Declaration order matters from here back to app: members are initialised in that order, and
  // these references are filled by calling scene and by passing canvas as the parent. Panel
  // becomes child 0 of the canvas and Elsewhere child 1, so the first copy placed there is child
  // 2.
  Object& canvas = scene.CreateObject("Canvas");
  Object& panel = scene.CreateObject("Panel", &canvas);
  Object& elsewhere = scene.CreateObject("Elsewhere", &canvas);
  // Plain pointers into the tree, set in the constructor body. scroll and holder belong to the
  // panel, so a test that destroys the panel must not use them afterwards.
  ScrollRect* scroll = nullptr;
  Text* outsideText = nullptr;
  Holder* holder = nullptr;
};

// Same names, active flags, child order and component classes in order; none shared.
void ExpectSameTree(const Object& original, const Object& copy) {
  // Names the object in any failure message. The function calls itself for the children, so
  // without the path a failure would not tell at which level it happened.
  SCOPED_TRACE(original.Path());
  EXPECT_NE(&original, &copy);
  EXPECT_EQ(copy.Name(), original.Name());
  EXPECT_EQ(copy.ActiveSelf(), original.ActiveSelf());
  const auto a = original.Components(), b = copy.Components();
  // An ASSERT leaves this function at once, which keeps the loop below from indexing past the end
  // of the shorter list. It does not stop the calling test.
  ASSERT_EQ(b.size(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NE(a[i], b[i]);
    // typeid on the dereferenced pointer gives the class of the actual object, so a derived
    // component that came back as its base class fails here.
    EXPECT_EQ(typeid(*b[i]), typeid(*a[i]));
    EXPECT_EQ(b[i]->Enabled(), a[i]->Enabled());
  }
  ASSERT_EQ(copy.ChildCount(), original.ChildCount());
  for (std::size_t i = 0; i < original.ChildCount(); ++i) {
    // Checks the link upwards as well as downwards: a copied child must name the copy as its
    // parent, not the original.
    EXPECT_EQ(copy.Child(i)->Parent(), &copy);
    ExpectSameTree(*original.Child(i), *copy.Child(i));
  }
}

// Takes the original first and the copy second. Each property has its own check, so a failure
// names the one that was lost.
void ExpectSameRect(const RectTransform& a, const RectTransform& b) {
  EXPECT_EQ(b.anchorMin, a.anchorMin);
  EXPECT_EQ(b.anchorMax, a.anchorMax);
  EXPECT_EQ(b.pivot, a.pivot);
  EXPECT_EQ(b.anchoredPosition, a.anchoredPosition);
  EXPECT_EQ(b.sizeDelta, a.sizeDelta);
  EXPECT_EQ(b.localScale, a.localScale);
  EXPECT_EQ(b.LocalPosition(), a.LocalPosition());
}

} // namespace

// Compares in two passes: first the shape of the tree, then the values of the rectangles and
// components, which ExpectSameTree does not look at.
TEST_F(InstantiateTest, TheCopyHasTheTreeAndTheValuesOfTheOriginal) {
  Object& copy = scene.Instantiate(panel, &canvas);

  EXPECT_EQ(copy.Parent(), &canvas);
  // Three children are Panel, Elsewhere and the new copy. The ASSERT guards the access to child 2
  // that follows.
  ASSERT_EQ(canvas.ChildCount(), 3u);
  EXPECT_EQ(canvas.Child(2), &copy); // placed last
  ExpectSameTree(panel, copy);
  EXPECT_FALSE(copy.Find("Hidden")->ActiveInHierarchy());
  EXPECT_TRUE(copy.Find("List/Viewport/Content")->ActiveInHierarchy());

  for (const char* path : {"", "Title", "List", "List/Viewport", "List/Viewport/Content", "Hidden"}) {
    SCOPED_TRACE(path);
    // *path reads the first character, so a path without any characters selects the root of the
    // tree itself, and the others are looked up below it.
    const Object& a = *path ? *panel.Find(path) : panel;
    const Object& b = *path ? *copy.Find(path) : copy;
    ExpectSameRect(*a.GetComponent<RectTransform>(), *b.GetComponent<RectTransform>());
  }
  const auto& group = *copy.GetComponent<CanvasGroup>();
  EXPECT_EQ(group.alpha, 0.5f);
  EXPECT_FALSE(group.interactable);
  // The fixture does not set this one, so it checks that a field left alone is still at its
  // default in the copy.
  EXPECT_TRUE(group.blocksRaycasts);
  const auto& back = *copy.GetComponent<Image>();
  EXPECT_EQ(back.sprite, "Panels/Back");
  // The extra parentheses are needed because the preprocessor would otherwise split the macro's
  // arguments at the commas inside the braces.
  EXPECT_EQ(back.color, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(back.fillAmount, 0.25f);
  EXPECT_TRUE(back.preserveAspect);
  const auto& title = *copy.Find("Title")->GetComponent<Text>();
  EXPECT_EQ(title.text, "<b>Hello</b>");
  EXPECT_EQ(title.fontSize, 22);
  EXPECT_EQ(title.alignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(title.bestFit);
  EXPECT_EQ(copy.Find("List/Viewport/Content")->GetComponent<VerticalLayoutGroup>()->spacing, 7);
  // The copy draws where the original does, on the same canvas.
  EXPECT_EQ(RectTransform::Of(copy).WorldRect(), RectTransform::Of(panel).WorldRect());
}

// Covers the engine's own refs in ScrollRect and those of a component defined by the game, then
// looks at the original again, since remapping must write to the copy alone.
TEST_F(InstantiateTest, RefsIntoTheCopiedTreeAreRemappedAndOthersKept) {
  Object& copy = scene.Instantiate(panel, &canvas);
  Object& viewport = *copy.Find("List/Viewport");

  auto& copiedScroll = *copy.Find("List")->GetComponent<ScrollRect>();
  EXPECT_EQ(copiedScroll.content.Get(), viewport.Find("Content")->GetComponent<RectTransform>());
  EXPECT_EQ(copiedScroll.viewport.Get(), viewport.GetComponent<RectTransform>());
  auto& copiedHolder = *copy.GetComponent<Holder>();
  EXPECT_EQ(copiedHolder.object.Get(), &viewport);
  EXPECT_EQ(copiedHolder.component.Get(), copy.Find("Title")->GetComponent<Text>());
  // Elsewhere is not below the panel, so there is no copy of this text to point to and the ref
  // keeps its target.
  EXPECT_EQ(copiedHolder.text.Get(), outsideText);
  // The original's refs are untouched.
  EXPECT_EQ(holder->object.Get(), panel.Find("List/Viewport"));
  EXPECT_EQ(scroll->content.Get(), panel.Find("List/Viewport/Content")->GetComponent<RectTransform>());

  // Scrolling the copy moves its own content only.
  const Vec2 before = scroll->content->anchoredPosition;
  // Position 0 is the bottom end, so the content moves up by everything that does not fit: 900 -
  // 300 = 600.
  copiedScroll.SetVerticalNormalizedPosition(0);
  EXPECT_EQ(scroll->content->anchoredPosition, before);
  EXPECT_EQ(copiedScroll.content->anchoredPosition.y, 600);
}

// The order inside Instantiate is what counts here. If toggles woke first, a copied toggle would
// join the original group, and turning it on there could switch an original toggle off.
TEST_F(InstantiateTest, RefsAreRemappedBeforeTheCopyWakes) {
  // A toggle joins its group in OnEnable: a copied toggle must join the copied group.
  Object& options = scene.CreateObject("Options", &canvas);
  auto& group = options.AddComponent<ToggleGroup>();
  auto& outsideGroup = elsewhere.AddComponent<ToggleGroup>();
  Toggle* toggles[3];
  for (int i = 0; i < 3; ++i) {
    toggles[i] = &scene.CreateObject("Option" + std::to_string(i), &options).AddComponent<Toggle>();
    // Options 0 and 1 use the group that is copied along with them, option 2 a group outside the
    // copied tree. Both cases are thus seen in a single copy.
    toggles[i]->SetGroup(i < 2 ? &group : &outsideGroup);
  }
  toggles[0]->SetIsOn(true);
  toggles[2]->SetIsOn(true);

  Object& copy = scene.Instantiate(options, &canvas);
  auto& copiedGroup = *copy.GetComponent<ToggleGroup>();
  Toggle* copied[3];
  for (int i = 0; i < 3; ++i) copied[i] = copy.Child(i)->GetComponent<Toggle>();

  EXPECT_EQ(copied[0]->Group(), &copiedGroup);
  EXPECT_EQ(copied[1]->Group(), &copiedGroup);
  EXPECT_EQ(copiedGroup.ActiveToggles(), (std::vector<Toggle*>{copied[0]}));
  EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{toggles[0]})); // the original group keeps its own
  // A group outside the copy is joined as it is by any toggle enabled while on.
  EXPECT_EQ(copied[2]->Group(), &outsideGroup);
  // toggles[2] and its copy share this group. The copy joins while on, so it becomes the active
  // one, and toggles[2] is no longer listed.
  EXPECT_EQ(outsideGroup.ActiveToggles(), (std::vector<Toggle*>{copied[2]}));

  // The copied group allows one toggle at a time, so this turns off copied[0]. toggles[0] is in
  // the other group and must not notice.
  copied[1]->SetIsOn(true);
  EXPECT_FALSE(copied[0]->IsOn());
  EXPECT_TRUE(toggles[0]->IsOn());
}

// Uses the journal to check which hooks run on a copy and when: Awake and OnEnable during
// Instantiate, Start at the next Tick, and OnCreated not at all.
TEST_F(InstantiateTest, TheCopyWakesLikeACreatedObjectWithoutBeingCreatedAgain) {
  Journal j;
  Object& root = scene.CreateObject("Root");
  root.AddComponent<Recorder>(j, "root");
  root.AddComponent<Builder>();
  Object& child = scene.CreateObject("Child", &root);
  child.AddComponent<Recorder>(j, "child");
  Object& off = scene.CreateObject("Off", &root);
  off.AddComponent<Recorder>(j, "off");
  off.SetActive(false);
  // Lets the originals get their Start over with. Copies share their tags, so a late "root:Start"
  // from an original would otherwise look like one from the copy.
  scene.Tick(0.1);
  j.clear();

  Object& copy = scene.Instantiate(root);
  EXPECT_EQ(scene.Root(scene.RootCount() - 1), &copy);
  // Parent before child, with Awake and OnEnable together for one object before the next. Nothing
  // is noted for "off", whose object is inactive.
  EXPECT_EQ(j, (Journal{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
  // The part the builder made came with the copy, once, in its place.
  ASSERT_EQ(copy.ChildCount(), 3u);
  EXPECT_EQ(copy.Child(0)->Name(), "Part");
  ExpectSameTree(root, copy);

  j.clear();
  scene.Tick(0.1);
  // The originals had their Start in the earlier Tick, so these two entries come from the copy.
  EXPECT_EQ(j, (Journal{"root:Start", "child:Start"}));
  j.clear();
  // The hooks that were held back run as soon as the object is activated, not at the next Tick.
  copy.Find("Off")->SetActive(true);
  EXPECT_EQ(j, (Journal{"off:Awake", "off:OnEnable"}));
  // Under an inactive parent nothing wakes.
  j.clear();
  // Recorder has no hook for being disabled, so this call adds nothing to the journal and the
  // check below sees just what Instantiate does.
  root.SetActive(false);
  Object& asleep = scene.Instantiate(child, &root);
  EXPECT_TRUE(j.empty());
  EXPECT_FALSE(asleep.ActiveInHierarchy());
}

TEST_F(InstantiateTest, CopyAndOriginalOutliveEachOther) {
  Object& copy = scene.Instantiate(panel, &canvas);
  // Refs, unlike plain references, can be asked after a Tick whether their target is still there,
  // which is what this test needs to know.
  Ref<Object> copyRef(&copy);
  Ref<ScrollRect> copiedScroll(copy.Find("List")->GetComponent<ScrollRect>());
  Ref<Holder> copiedHolder(copy.GetComponent<Holder>());

  scene.Destroy(panel);
  scene.Tick(0.1);
  ASSERT_TRUE(copyRef);
  // With the panel gone, Elsewhere moves up to child 0 and the copy from child 2 to child 1.
  EXPECT_EQ(canvas.Child(1), &copy);
  ASSERT_TRUE(copiedScroll);
  ASSERT_TRUE(copiedScroll->content);
  EXPECT_EQ(copiedScroll->content->sizeDelta, (Vec2{400, 900}));
  EXPECT_EQ(copiedHolder->component.Get(), copy.Find("Title")->GetComponent<Text>());
  EXPECT_EQ(copiedHolder->text.Get(), outsideText);

  // And the other way round.
  Ref<Object> second(&scene.Instantiate(copy, &canvas));
  // From here on copy must not be used. second was made from it while it was alive and has to
  // stand without it.
  scene.Destroy(copy);
  scene.Tick(0.1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ChildCount(), 3u);
  EXPECT_EQ(second->Find("List")->GetComponent<ScrollRect>()->content.Get(),
            second->Find("List/Viewport/Content")->GetComponent<RectTransform>());
}

// Six Plain components are skipped in all, three in each of two copies, and two Image2; still the
// log may name each class just once.
TEST_F(InstantiateTest, ComponentsWithoutACloneOfTheirOwnAreLeftOutWithOneWarningPerClass) {
  Object& root = scene.CreateObject("Root");
  root.AddComponent<Plain>();
  auto& image = root.AddComponent<Image2>(); // must not come back as a plain Image
  image.sprite = "x";
  auto& refs = root.AddComponent<Holder>();
  refs.component = &root.AddComponent<Plain>();
  Object& child = scene.CreateObject("Child", &root);
  child.AddComponent<Plain>();
  // Must exist before the first Instantiate, or the warnings would be gone before anything
  // listens.
  LogCapture log;

  Object& copy = scene.Instantiate(root);
  scene.Instantiate(root);

  EXPECT_EQ(copy.Components().size(), 2u); // Holder and the RectTransform the image brought
  EXPECT_EQ(copy.GetComponent<Image>(), nullptr);
  EXPECT_NE(copy.GetComponent<RectTransform>(), nullptr);
  EXPECT_TRUE(copy.Child(0)->Components().empty());
  // A ref to a component left out would reach back into the original: it reads null.
  EXPECT_FALSE(copy.GetComponent<Holder>()->component);
  for (const char* type : {"Plain has no Clone", "Image2 has no Clone"}) {
    SCOPED_TRACE(type);
    const std::string& text = log.Text();
    const auto first = text.find(type);
    ASSERT_NE(first, std::string::npos);
    // Searching again from one character after the first hit finds any second mention, so together
    // the two checks mean exactly one.
    EXPECT_EQ(text.find(type, first + 1), std::string::npos);
  }
}

TEST_F(InstantiateTest, CopyingIntoItselfOrAwayFromTheScene) {
  // Under itself: the tree as it was, once.
  Object& inner = scene.Instantiate(panel, &panel);
  EXPECT_EQ(panel.Child(panel.ChildCount() - 1), &inner);
  // Title, List and Hidden. Had the copy been attached to the panel before the children were
  // walked, it would have found itself there as a fourth.
  EXPECT_EQ(inner.ChildCount(), 3u);
  EXPECT_EQ(inner.Find("List")->GetComponent<ScrollRect>()->content.Get(),
            inner.Find("List/Viewport/Content")->GetComponent<RectTransform>());

  // A destroyed parent: a root. A persistent original: a copy that is not.
  canvas.DontDestroyOnLoad();
  Object& doomed = scene.CreateObject("Doomed");
  // No Tick follows, so the object is marked as destroyed while its reference is still being
  // passed on, which is the case to be tested.
  scene.Destroy(doomed);
  Object& root = scene.Instantiate(canvas, &doomed);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(scene.Root(scene.RootCount() - 1), &root);
  EXPECT_FALSE(root.Persistent());

  // A destroyed original: an error and an empty object.
  LogCapture log;
  Object& gone = scene.CreateObject("Gone");
  gone.AddComponent<Image>();
  scene.Destroy(gone);
  // Instantiate returns a reference, so it must give back some object even when there is nothing
  // to copy. The caller gets a live one with the old name and no components.
  Object& empty = scene.Instantiate(gone, &canvas);
  EXPECT_TRUE(log.Contains("Instantiate: the original is destroyed: /Gone"));
  EXPECT_TRUE(empty.IsAlive());
  EXPECT_EQ(empty.Name(), "Gone");
  EXPECT_TRUE(empty.Components().empty());
}

// Listeners are closures that belong to whoever registered them, so copying them would make a
// click on the copy act for the original. The test uses every copied widget and expects the
// journal to stay empty.
TEST_F(InstantiateTest, WidgetsCopyTheirSettingsButNotTheirListeners) {
  Journal j;
  Object& form = scene.CreateObject("Form", &canvas);
  auto& button = form.AddComponent<Button>();
  form.AddComponent<Image>();
  button.interactable = true;
  button.onClick.Add([&] { j.push_back("original clicked"); });
  auto& trigger = form.AddComponent<EventTrigger>();
  trigger.AddPointerClick([&] { j.push_back("original triggered"); });

  Object& fieldObject = scene.CreateObject("Field", &form);
  auto& field = fieldObject.AddComponent<InputField>();
  field.characterLimit = 8;
  field.textComponent = &scene.CreateObject("Label", &fieldObject).AddComponent<Text>();
  field.placeholder = &scene.CreateObject("Hint", &fieldObject).AddComponent<Text>();
  field.onValueChanged.Add([&](const std::string& v) { j.push_back("original changed " + v); });
  field.SetText("abc");

  Object& barObject = scene.CreateObject("Bar", &form);
  auto& bar = barObject.AddComponent<Slider>();
  bar.maxValue = 10;
  bar.fillRect = &RectTransform::Of(scene.CreateObject("Fill", &barObject));
  bar.SetValue(4);

  auto& toggle = scene.CreateObject("Toggle", &form).AddComponent<Toggle>();
  toggle.onValueChanged.Add([&](bool) { j.push_back("original toggled"); });
  auto& sprite = scene.CreateObject("Sprite", &form).AddComponent<world::SpriteRenderer>();
  sprite.color = {1, 0, 0, 1};
  sprite.sortingOrder = 5;

  // Filling the field above may already have called the original's listener. What counts is what
  // happens after the copy is made.
  j.clear();
  Object& copy = scene.Instantiate(form, &canvas);
  ExpectSameTree(form, copy);

  // The copy lies on top of the original: a click reaches the copy, and none of the original's listeners.
  EXPECT_TRUE(Input::For(scene).ClickObject(copy));
  EXPECT_TRUE(copy.GetComponent<Button>()->onClick.Empty());
  EXPECT_EQ(button.onClick.Count(), 1u);
  auto& copiedField = *copy.Find("Field")->GetComponent<InputField>();
  EXPECT_EQ(copiedField.text(), "abc");
  EXPECT_EQ(copiedField.characterLimit, 8);
  EXPECT_EQ(copiedField.textComponent.Get(), copy.Find("Field/Label")->GetComponent<Text>());
  // Ten characters against a limit of 8, so the last two are cut. The original's label still shows
  // its own text, which proves that the copy writes to its own.
  copiedField.SetText("abcdefghij");
  EXPECT_EQ(copiedField.textComponent->text, "abcdefgh");
  EXPECT_EQ(field.textComponent->text, "abc");
  // Clearing the copied field brings back its placeholder, while the original still has text and
  // keeps its own hidden.
  copiedField.SetText("");
  EXPECT_TRUE(copy.Find("Field/Hint")->ActiveSelf());
  EXPECT_FALSE(fieldObject.Find("Hint")->ActiveSelf());
  copy.Find("Toggle")->GetComponent<Toggle>()->SetIsOn(true);
  // Covers the click, the trigger, the two text changes and the toggle on the copy at once.
  EXPECT_TRUE(j.empty());

  auto& copiedBar = *copy.Find("Bar")->GetComponent<Slider>();
  EXPECT_EQ(copiedBar.value(), 4);
  EXPECT_EQ(copiedBar.fillRect.Get(), copy.Find("Bar/Fill")->GetComponent<RectTransform>());
  // 10 out of 10 fills the copy's bar completely, while the original stays at 4 out of 10, an
  // anchor of 0.4.
  copiedBar.SetValue(10);
  EXPECT_EQ(copiedBar.fillRect->anchorMax.x, 1);
  EXPECT_FLOAT_EQ(bar.fillRect->anchorMax.x, 0.4f);

  const auto& copiedSprite = *copy.Find("Sprite")->GetComponent<world::SpriteRenderer>();
  EXPECT_EQ(copiedSprite.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(copiedSprite.sortingOrder, 5);
}

// A bubble template with every engine widget: each is copied (no class left out, no warning), its Refs
// pointing into the copy, and the copy's layout its own.
TEST_F(InstantiateTest, ATemplateWithEveryWidgetCopiesWithItsRefsRemapped) {
  Object& bubble = scene.CreateObject("Bubble", &canvas);
  bubble.SetActive(false); // a template waits inactive
  bubble.AddComponent<Canvas>().overrideSorting = true;
  auto& scaler = bubble.AddComponent<CanvasScaler>(); // a nested canvas's: it does nothing, and is copied alike
  scaler.referenceResolution = {720, 1280};
  scaler.matchWidthOrHeight = 0.5f;
  bubble.AddComponent<CanvasGroup>().alpha = 0.25f;
  bubble.AddComponent<Image>().sprite = "Bubbles/Left";
  bubble.AddComponent<Button>();
  bubble.AddComponent<EventTrigger>();
  auto& layout = bubble.AddComponent<VerticalLayoutGroup>();
  layout.padding = {5, 5, 8, 8};
  bubble.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto& toggles = bubble.AddComponent<ToggleGroup>();
  toggles.allowSwitchOff = true;
  bubble.AddComponent<InputBlocker>().SetEnabled(false);

  Object& label = scene.CreateObject("Text", &bubble);
  label.AddComponent<Text>().text = "Hi";
  label.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Object& picture = scene.CreateObject("Picture", &bubble);
  auto& raw = picture.AddComponent<RawImage>();
  // Held through a shared pointer, so original and copy are expected to refer to one texture
  // instead of two.
  raw.texture = std::make_shared<gfx::Texture>(2, 2, 0xffffffffu);
  auto& aspect = picture.AddComponent<AspectRatioFitter>();
  aspect.aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
  aspect.SetAspectRatio(16.0f / 9);
  auto& video = picture.AddComponent<media::VideoPlayer>();
  video.url = "https://cdn.example.com/clip.mp4";
  Object& reply = scene.CreateObject("Reply", &bubble);
  auto& field = reply.AddComponent<InputField>();
  // This ref crosses from one branch of the bubble to another. It can be remapped whichever branch
  // is copied first only if the whole tree exists before refs are looked at.
  field.textComponent = label.GetComponent<Text>();
  Object& progress = scene.CreateObject("Progress", &bubble);
  auto& slider = progress.AddComponent<Slider>();
  slider.fillRect = &RectTransform::Of(scene.CreateObject("Fill", &progress));
  auto& like = scene.CreateObject("Like", &bubble).AddComponent<Toggle>();
  like.SetGroup(&toggles);
  Object& thread = scene.CreateObject("Thread", &bubble);
  auto& threadScroll = thread.AddComponent<ScrollRect>();
  threadScroll.content = &RectTransform::Of(scene.CreateObject("Content", &thread));
  threadScroll.viewport = &RectTransform::Of(thread);
  thread.AddComponent<RectMask>();

  LogCapture log;
  Object& copy = scene.Instantiate(bubble, &canvas);
  EXPECT_FALSE(log.Contains("has no Clone")) << log.Text();
  ExpectSameTree(bubble, copy);
  // The copy is inactive like its template, so it has to be switched on, and a Tick must pass,
  // before its layout can be measured.
  copy.SetActive(true);
  scene.Tick(1.0 / 60);

  EXPECT_EQ(copy.GetComponent<CanvasGroup>()->alpha, 0.25f);
  EXPECT_EQ(copy.GetComponent<Image>()->sprite, "Bubbles/Left");
  EXPECT_TRUE(copy.GetComponent<Canvas>()->overrideSorting);
  EXPECT_EQ(copy.GetComponent<CanvasScaler>()->referenceResolution, (Vec2{720, 1280}));
  EXPECT_EQ(copy.GetComponent<CanvasScaler>()->matchWidthOrHeight, 0.5f);
  EXPECT_NE(copy.Find("Thread")->GetComponent<RectMask>(), nullptr);
  EXPECT_EQ(copy.GetComponent<VerticalLayoutGroup>()->padding, (VerticalLayoutGroup::Padding{5, 5, 8, 8}));
  EXPECT_EQ(copy.GetComponent<ContentSizeFitter>()->verticalFit, ContentSizeFitter::FitMode::PreferredSize);
  EXPECT_FALSE(copy.GetComponent<InputBlocker>()->Enabled());
  const Object& copiedPicture = *copy.Find("Picture");
  EXPECT_EQ(copiedPicture.GetComponent<RawImage>()->texture, raw.texture) << "the picture is shared";
  EXPECT_FLOAT_EQ(copiedPicture.GetComponent<AspectRatioFitter>()->AspectRatio(), 16.0f / 9);
  const auto& copiedVideo = *copiedPicture.GetComponent<media::VideoPlayer>();
  EXPECT_EQ(copiedVideo.url, video.url);
  EXPECT_NE(copiedVideo.targetTexture, video.targetTexture) << "each copy plays into its own target";

  // Every Ref points into the copy.
  EXPECT_EQ(copy.Find("Reply")->GetComponent<InputField>()->textComponent.Get(),
            copy.Find("Text")->GetComponent<Text>());
  EXPECT_EQ(copy.Find("Progress")->GetComponent<Slider>()->fillRect.Get(),
            copy.Find("Progress/Fill")->GetComponent<RectTransform>());
  EXPECT_EQ(copy.Find("Like")->GetComponent<Toggle>()->Group(), copy.GetComponent<ToggleGroup>());
  EXPECT_EQ(like.Group(), &toggles);
  const auto& copiedScroll = *copy.Find("Thread")->GetComponent<ScrollRect>();
  EXPECT_EQ(copiedScroll.content.Get(), copy.Find("Thread/Content")->GetComponent<RectTransform>());
  EXPECT_EQ(copiedScroll.viewport.Get(), copy.Find("Thread")->GetComponent<RectTransform>());

  // The copy's layout is of its own children: its text, retexted, grows it.
  const float height = RectTransform::Of(copy).Height();
  // Two more lines of text. The height was taken just before, so the comparison after the next
  // Tick shows whether the copied fitters follow the copied text.
  copy.Find("Text")->GetComponent<Text>()->text = "Hi\nthere\nagain";
  scene.Tick(1.0 / 60);
  EXPECT_GT(RectTransform::Of(copy).Height(), height);
  EXPECT_FLOAT_EQ(RectTransform::Of(bubble).Height(), 100) << "the template is left as it was";
}
