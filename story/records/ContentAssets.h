#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace fk::GameContent {

// The files of the characters and backgrounds a chapter shows. A file's
// address is its asset's path_root followed by its url.

struct File {
  std::string key; // an emotion, "default", "thumb"; "sprite", "atlas_text", "resource" when animated
  std::string url;
  template <class V> void Fields(V& v) {
    v("key", key);
    v("url", url);
  }
};

// A character's files.
struct Asset1 {
  int id = 0;
  std::string path_root;
  std::string type; // "animated": skeletal animation; anything else: still pictures
  std::vector<File> files;
  std::string gender;
  std::string slug;
  std::string name;
  engine::json::Any tags;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("path_root", path_root);
    v("type", type);
    v("files", files);
    v("gender", gender);
    v("slug", slug);
    v("name", name);
    v("tags", tags);
  }

  // path_root + url of the first file with that key, or none.
  std::optional<std::string> FindFileByKey(std::string_view key) const;
};

struct Actor {
  int id = 0;
  std::string title; // the name dialogs call this character by
  Asset1 asset;
  std::optional<int> gender;
  std::string text_color; // the speaker header's colour; empty: the screen's default
  template <class V> void Fields(V& v) {
    v("id", id);
    v("title", title);
    v("asset", asset);
    v("gender", gender);
    v("text_color", text_color);
  }

  // The file for key, else the last "default" file, else path_root alone.
  std::string GetFileByKey(std::string_view key) const;
};

struct File2 {
  std::string key; // the background variant
  std::string url;
  template <class V> void Fields(V& v) {
    v("key", key);
    v("url", url);
  }
};

// A background's files.
struct Asset2 {
  int id = 0;
  std::string path_root;
  std::string type;
  std::string slug;
  std::string name;
  std::vector<std::string> tags;
  std::vector<File2> files;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("path_root", path_root);
    v("type", type);
    v("slug", slug);
    v("name", name);
    v("tags", tags);
    v("files", files);
  }
};

struct Background {
  int id = 0;
  std::string title; // equal to the title of the sequences that use it
  Asset2 asset;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("title", title);
    v("asset", asset);
  }

  // The file for key, else the last "default" file, else path_root alone.
  std::string GetFileByKey(std::string_view key) const;
};

// Sound files of the chapter; declared for the document, never used.
struct AudioFiles {
  std::string default_;
  template <class V> void Fields(V& v) { v("default", default_); }
};

struct AudioTokens {
  std::string default_;
  template <class V> void Fields(V& v) { v("default", default_); }
};

struct AudioAsset {
  int id = 0;
  std::string path_root;
  int type_id = 0;
  int category_id = 0;
  std::string name;
  std::string slug;
  engine::json::Any tags;
  std::string type;
  AudioFiles files;
  int state = 0;
  AudioTokens tokens;
  int author_id = 0;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("path_root", path_root);
    v("type_id", type_id);
    v("category_id", category_id);
    v("name", name);
    v("slug", slug);
    v("tags", tags);
    v("type", type);
    v("files", files);
    v("state", state);
    v("tokens", tokens);
    v("author_id", author_id);
  }
};

struct Audio {
  std::string id;
  std::string title;
  AudioAsset asset;
  template <class V> void Fields(V& v) {
    v("id", id);
    v("title", title);
    v("asset", asset);
  }
};

struct Assets {
  std::optional<std::vector<Actor>> actors;           // required
  std::optional<std::vector<Background>> backgrounds; // required
  std::vector<Audio> audios;
  template <class V> void Fields(V& v) {
    v("actors", actors);
    v("backgrounds", backgrounds);
    v("audios", audios);
  }

  // GetFileByKey (variant) of the first background with that title; none when
  // no background has it. Throws ContentError without a backgrounds list.
  std::optional<std::string> FindBackgroundFileUri(std::string_view title, std::string_view variant) const;
};

} // namespace fk::GameContent
