#pragma once

#include <optional>
#include <string_view>

namespace fk {

// Story texts read as a whole number: optional white space around an optional
// sign and decimal digits, within 32 bits. "12abc", "1.5", "" and "0x10" do not
// read; callers decide what that counts as (mostly 0).
std::optional<int> ReadStoryInt(std::string_view text);

} // namespace fk
