#include "engine/OrderedMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Entry = std::pair<std::string, std::string>;
using E = std::vector<Entry>;

E Entries(const OrderedMap<std::string, std::string>& map) { return {map.begin(), map.end()}; }

TEST(OrderedMapTest, KeepsFirstStoreOrderAndOverwriteKeepsPosition) {
  OrderedMap<std::string, std::string> map;
  map.Set("zeta", "1");
  map.Set("alpha", "2");
  map.Set("mid", "3");
  map.Set("zeta", "9"); // overwrite: stays first
  EXPECT_EQ(Entries(map), (E{{"zeta", "9"}, {"alpha", "2"}, {"mid", "3"}}));

  EXPECT_TRUE(map.Erase("alpha"));
  EXPECT_FALSE(map.Erase("alpha"));
  map.Set("alpha", "4"); // a key stored again after removal goes last
  EXPECT_EQ(Entries(map), (E{{"zeta", "9"}, {"mid", "3"}, {"alpha", "4"}}));
  EXPECT_EQ(map.Find("missing"), nullptr);
}

// Random stores, overwrites, erasures, copies and clears against a plain list: order, values and lookups agree at
// every step, through the squeezing of erased entries.
TEST(OrderedMapTest, AgreesWithAPlainListThroughRandomOperations) {
  std::mt19937 random(7);
  OrderedMap<std::string, std::string> map;
  E model;
  const auto modelFind = [&](const std::string& key) {
    return std::find_if(model.begin(), model.end(), [&](const Entry& e) { return e.first == key; });
  };
  for (int step = 0; step < 20000; ++step) {
    SCOPED_TRACE(step);
    const std::string key = "k" + std::to_string(random() % 64);
    const std::string value = std::to_string(step);
    switch (random() % 10) {
    case 0:
    case 1:
    case 2:
    case 3: {
      map.Set(key, value);
      auto at = modelFind(key);
      if (at == model.end()) {
        model.emplace_back(key, value);
      } else {
        at->second = value;
      }
      break;
    }
    case 4:
    case 5:
    case 6: {
      auto at = modelFind(key);
      ASSERT_EQ(map.Erase(key), at != model.end());
      if (at != model.end()) model.erase(at);
      break;
    }
    case 7: {
      const OrderedMap<std::string, std::string> copy = map;
      map.Set(key, "changed after the copy");
      ASSERT_EQ(Entries(copy), model);
      map = copy;
      break;
    }
    case 8:
      if (random() % 50 == 0) {
        map.Clear();
        model.clear();
      }
      break;
    default: {
      const auto at = modelFind(key);
      const std::string* found = map.Find(key);
      ASSERT_EQ(found != nullptr, at != model.end());
      ASSERT_EQ(map.Contains(key), at != model.end());
      if (found) {
        ASSERT_EQ(*found, at->second);
      }
      break;
    }
    }
    ASSERT_EQ(map.Size(), model.size());
    ASSERT_EQ(map.Empty(), model.empty());
    if (step % 16 == 0) {
      ASSERT_EQ(Entries(map), model);
    }
  }
  // Values are reachable for change in place.
  map.Set("x", "1");
  *map.Find("x") = "2";
  EXPECT_EQ(*map.Find("x"), "2");
}

// Time allowed for work that takes a small fraction of it when linear; a scan per key would take minutes.
// Unoptimised and sanitised builds run some ten times slower.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr double kLinearBudgetSeconds = 1.0;
#else
constexpr double kLinearBudgetSeconds = 10.0;
#endif

// Keys from a document can number in the tens of thousands: no operation may scan the entries.
TEST(OrderedMapTest, ManyKeysStayFast) {
  constexpr int kCount = 100000;
  const auto start = std::chrono::steady_clock::now();
  OrderedMap<std::string, int> map;
  for (int i = 0; i < kCount; ++i) map.Set("key" + std::to_string(i), i);
  for (int i = 0; i < kCount; ++i) map.Set("key" + std::to_string(i), -i); // overwrites
  int found = 0;
  for (int i = 0; i < kCount; ++i) found += map.Find("key" + std::to_string(i)) != nullptr;
  // Erasing from the front is the worst case for a list.
  for (int i = 0; i < kCount / 2; ++i) ASSERT_TRUE(map.Erase("key" + std::to_string(i)));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(found, kCount);
  ASSERT_EQ(map.Size(), static_cast<std::size_t>(kCount / 2));
  EXPECT_EQ(map.begin()->first, "key" + std::to_string(kCount / 2));
  EXPECT_EQ(map.begin()->second, -kCount / 2);
  EXPECT_LT(seconds, kLinearBudgetSeconds);
}

} // namespace
} // namespace engine
