#include "story/GameUpdateData.h"

#include <optional>
#include <type_traits>

#include "engine/json/Json.h"
#include "story/InGameWrapperState.h"

namespace fk::GameUpdateData {

namespace {

template <class T> struct IsOptional : std::false_type {};
template <class U> struct IsOptional<std::optional<U>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class U, class A> struct IsVector<std::vector<U, A>> : std::true_type {};

struct Probe {
  template <class F> void operator()(std::string_view, F&) {}
};
template <class T>
concept Record = std::is_class_v<T> && requires(T& t, Probe& p) {
  t.Fields(p);
};

// The field-name writer leaves empty optionals out; this body keeps every key,
// so records and lists are walked here and the mapper writes the values.
class FieldsWithNulls {
public:
  explicit FieldsWithNulls(std::string& out) : out_(out) {}

  template <class F> void operator()(std::string_view key, F& field) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += engine::json::Write(std::string(key));
    out_ += ':';
    Value(out_, field);
  }

  template <class T> static void Value(std::string& out, const T& value) {
    if constexpr (IsOptional<T>::value) {
      if (value)
        Value(out, *value);
      else
        out += "null";
    } else if constexpr (IsVector<T>::value) {
      out += '[';
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (i) out += ',';
        Value(out, value[i]);
      }
      out += ']';
    } else if constexpr (Record<T>) {
      out += '{';
      FieldsWithNulls fields(out);
      const_cast<T&>(value).Fields(fields); // Fields only hands the members to the visitor
      out += '}';
    } else {
      out += engine::json::Write(value);
    }
  }

private:
  std::string& out_;
  bool first_ = true;
};

} // namespace

RootObject BuildV2(InGameWrapperState& state) {
  RootObject body;
  Data& data = body.data;
  data.game_id = state.game_id;
  data.inputs = state.keyInputValues;
  if (state.store_choices)
    for (const GameContent::Choice& choice : *state.store_choices)
      if (choice.chapter == state.chapter_slug) data.choices.push_back(choice);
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
  std::string out;
  FieldsWithNulls::Value(out, body);
  return out;
}

} // namespace fk::GameUpdateData
