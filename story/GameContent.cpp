/*
 * Finds records, file addresses and follow-up sequences in a parsed chapter by num, id, key or
 * list index. The searches run front to back through the content's own vectors and hand out
 * pointers into them, so a result ends when the content goes or its list changes. A required list
 * that is absent throws through Required, whereas an entry that is not there gives null, an empty
 * optional or -1. The reporting lookups add a soft error to the silent search, ending with the
 * position text from one shared callback.
 */
#include "story/GameContent.h"

#include <string>
#include <utility>
#include <vector>

#include "core/ErrorReporting.h"

namespace fk::GameContent {

namespace {

// A function-local static is built on first use, so setting or reading the callback does not
// depend on the order in which globals are initialised.
PositionText& PositionSource() {
  static PositionText source;
  return source;
}

// A lookup that found nothing: its text, then the story position.
void SendSoftError(const char* place, std::string text) {
  // The position callback runs inside the try as well: if it throws, the report is lost but the
  // lookup still returns its null.
  try {
    if (const PositionText& position = PositionSource()) text += position();
    ErrorReporting::SendSoftErrorInfo(place, text);
  } catch (...) {
    // Reporting never fails the story step that asked.
  }
}

template <class Item, class Match> const Item* FindFirst(const std::vector<Item>& items, Match match) {
  // With duplicates the first listed item wins. The address returned is that of the element in
  // items, not of a copy.
  for (const Item& item : items)
    if (match(item)) return &item;
  return nullptr;
}

// One allocation: a step asks for several of these.
std::string Joined(const std::string& pathRoot, const std::string& url) {
  std::string joined;
  joined.reserve(pathRoot.size() + url.size());
  joined.append(pathRoot).append(url);
  return joined;
}

// path_root + url of the first file keyed key, else of the last file keyed "default", else path_root alone.
template <class FileType>
std::string FileOrDefault(const std::string& pathRoot, const std::vector<FileType>& files, std::string_view key) {
  // Files keyed "default" (a), "happy" (b), "default" (c): "happy" returns b at once, "sad" runs
  // to the end and gets c, because each "default" replaces the fallback. The key "default" itself
  // matches on the first test and gives a.
  const FileType* fallback = nullptr;
  for (const FileType& file : files) {
    if (file.key == key) return Joined(pathRoot, file.url);
    if (file.key == "default") fallback = &file;
  }
  return fallback ? Joined(pathRoot, fallback->url) : pathRoot;
}

} // namespace

void SetSoftErrorPositionText(PositionText positionText) { PositionSource() = std::move(positionText); }

// ---- progress ----

const Choice* Data::FindChoice(std::string_view chapterSlug, int sequence, int plan) const {
  return FindFirst(Required(choices, "userData.choices"), [&](const Choice& c) {
    return c.chapter == chapterSlug && c.sequence == sequence && c.plan == plan;
  });
}

const Chapter2* Data::GetChapterById(int id) const {
  return FindFirst(Required(chapters, "userData.chapters"), [&](const Chapter2& c) { return c.chapter_id == id; });
}

// ---- assets ----

std::optional<std::string> Asset1::FindFileByKey(std::string_view key) const {
  // There is no "default" fallback here, unlike in GetFileByKey, so a caller can tell that the key
  // is missing.
  const File* file = FindFirst(files, [&](const File& f) { return f.key == key; });
  if (!file) return std::nullopt;
  return path_root + file->url;
}

std::string Actor::GetFileByKey(std::string_view key) const { return FileOrDefault(asset.path_root, asset.files, key); }

std::string Background::GetFileByKey(std::string_view key) const {
  return FileOrDefault(asset.path_root, asset.files, key);
}

std::optional<std::string> Assets::FindBackgroundFileUri(std::string_view title, std::string_view variant) const {
  const Background* background =
      FindFirst(Required(backgrounds, "assets.backgrounds"), [&](const Background& b) { return b.title == title; });
  // None means an unknown title. A known title with an unknown variant still gives a text, at
  // worst the bare path_root.
  if (!background) return std::nullopt;
  return background->GetFileByKey(variant);
}

// ---- script ----

const Dialog* Plan::GetDialogByNum(int index) const {
  const std::vector<Dialog>& list = Required(dialogs, "plan.dialogs");
  // index counts places in the list from 0 and is not compared with a num. With three dialogs 0 to
  // 2 are found; -1 and 3 report and give null.
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return &list[static_cast<std::size_t>(index)];
  SendSoftError("GetDialogByNum", std::to_string(index) + " not found in plan.num=" + std::to_string(this->num) +
                                      " in JSON" + ErrorReporting::NEW_LINE);
  return nullptr;
}

const Plan* Sequence::GetPlanById_NoError(int planId) const {
  return FindFirst(Required(plans, "sequence.plans"), [&](const Plan& p) { return p.num == planId; });
}

const Plan* Sequence::GetPlanById(int planId) const {
  const Plan* plan = GetPlanById_NoError(planId);
  if (!plan) {
    SendSoftError("GetPlanById", std::to_string(planId) + " not found in sequence.num=" + std::to_string(num) +
                                     " in JSON" + ErrorReporting::NEW_LINE);
  }
  return plan;
}

const Sequence* Payload::GetSequenceById_NoError(int id) const {
  const Scenario& script = Required(scenario, "payload.scenario");
  return FindFirst(Required(script.sequences, "scenario.sequences"), [&](const Sequence& s) { return s.num == id; });
}

const Sequence* Payload::GetSequenceById(int id) const {
  const Sequence* sequence = GetSequenceById_NoError(id);
  if (!sequence)
    SendSoftError("GetSequenceById", std::to_string(id) + " not found in chapter in JSON" + ErrorReporting::NEW_LINE);
  return sequence;
}

int Payload::GetNextSequenceId(int id) const {
  const Scenario& script = Required(scenario, "payload.scenario");
  const std::vector<Sequence>& list = Required(script.sequences, "scenario.sequences");
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].num != id) continue;
    // The list order decides, not the numbers: with sequences listed 1, 5, 3 the id 1 gives 5, 5
    // gives 3 and 3 gives -1.
    return i + 1 < list.size() ? list[i + 1].num : -1;
  }
  return -1;
}

} // namespace fk::GameContent
