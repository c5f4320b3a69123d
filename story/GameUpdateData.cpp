#include "story/GameUpdateData.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/json/Json.h"
#include "story/InGameWrapperState.h"

namespace fk::GameUpdateData {

namespace {

namespace jd = engine::json::detail;

void WriteChoices(jd::Writer& out, const std::vector<GameContent::Choice>& choices);

// The field-name writer leaves empty optionals out; this body keeps every key,
// so records and lists are walked here and the mapper writes the values. One
// writer holds the whole text: a save writes it per answer, with hundreds of
// stored choices, and short texts made and appended per value were most of its
// cost.
class FieldsWithNulls {
public:
  explicit FieldsWithNulls(jd::Writer& out) : out_(out) {}

  template <class F> void operator()(std::string_view key, F& field) {
    if (!first_) out_.Raw(',');
    first_ = false;
    out_.String(key);
    out_.Raw(':');
    Value(out_, field);
  }

  template <class T> static void Value(jd::Writer& out, const T& value) {
    if constexpr (jd::IsOptional<T>) {
      if (value)
        Value(out, *value);
      else
        out.Raw("null");
    } else if constexpr (std::is_same_v<T, std::vector<GameContent::Choice>>) {
      WriteChoices(out, value);
    } else if constexpr (jd::IsVector<T>) {
      out.Raw('[');
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (i) out.Raw(',');
        Value(out, value[i]);
      }
      out.Raw(']');
    } else if constexpr (jd::Record<T>) {
      out.Raw('{');
      FieldsWithNulls fields(out);
      const_cast<T&>(value).Fields(fields); // Fields only hands the members to the visitor
      out.Raw('}');
    } else {
      jd::WriteValue(out, value);
    }
  }

private:
  jd::Writer& out_;
  bool first_ = true;
};

// The choices list of the last body this thread wrote, and its text: a save goes out with each answer, and from one
// to the next the stored answers are the same but for one added or changed, so the text of the leading ones that are
// equal (every member compared) is copied rather than written again.
struct WrittenChoices {
  std::vector<GameContent::Choice> choices;
  std::string text;              // the elements, comma-separated, without the brackets
  std::vector<std::size_t> ends; // ends[i]: where the text of choices[i] ends
};

void WriteChoices(jd::Writer& out, const std::vector<GameContent::Choice>& choices) {
  thread_local WrittenChoices last;
  const std::size_t common = std::min(choices.size(), last.choices.size());
  std::size_t same = 0;
  while (same < common && choices[same] == last.choices[same]) ++same;
  try {
    last.text.resize(same ? last.ends[same - 1] : 0);
    last.ends.resize(same);
    if (same < choices.size()) {
      jd::Writer rest;
      for (std::size_t i = same; i < choices.size(); ++i) {
        if (i) rest.Raw(',');
        FieldsWithNulls::Value(rest, choices[i]);
        last.ends.push_back(last.text.size() + rest.Size());
      }
      last.text += rest.Take();
    }
    // Assigned in place: the kept strings' buffers are reused.
    last.choices.resize(choices.size());
    for (std::size_t i = same; i < choices.size(); ++i) last.choices[i] = choices[i];
  } catch (...) {
    last = WrittenChoices{}; // half updated, it could pass for a list it does not hold
    throw;
  }
  out.Raw('[');
  out.Raw(last.text);
  out.Raw(']');
}

// Room for the whole text up front; a guess on the high side costs nothing but address space.
std::size_t ExpectedSize(const RootObject& body) {
  const Data& data = body.data;
  std::size_t size = 96;
  for (const auto& [key, value] : data.inputs) size += key.size() + value.size() + 8;
  for (const GameContent::Choice& choice : data.choices) size += choice.chapter.size() + 80;
  for (const GameContent::Chapter2& entry : data.chapters) size += entry.chapter_slug.size() + 160;
  return size;
}

} // namespace

RootObject BuildV2(InGameWrapperState& state) {
  RootObject body;
  Data& data = body.data;
  data.game_id = state.game_id;
  data.inputs = state.keyInputValues;
  if (state.store_choices) {
    data.choices.reserve(state.store_choices->size());
    for (const GameContent::Choice& choice : *state.store_choices)
      if (choice.chapter == state.chapter_slug) data.choices.push_back(choice);
  }
  data.liked = 0;
  if (state.store_chapters) {
    for (GameContent::Chapter2& entry : *state.store_chapters) {
      if (entry.chapter_id == state.chapter_id) {
        entry.chapter_slug = state.chapter_slug;
        entry.sequence_num = state.sequence_no;
        entry.plan_num = state.plan_no;
        entry.dialog_num = state.dialog_no;
        entry.liked = state.chapter_liked;
        entry.completed = state.endOfChapter ? 1 : 0;
      }
      if (entry.chapter_slug == state.chapter_slug) data.chapters.push_back(entry);
    }
  }
  return body;
}

std::string ToJson(const RootObject& body) {
  jd::Writer out;
  out.Reserve(ExpectedSize(body));
  FieldsWithNulls::Value(out, body);
  return out.Take();
}

} // namespace fk::GameUpdateData
