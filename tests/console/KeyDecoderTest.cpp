/*
 * Holds keyBindings and KeyDecoder to each other: each binding's bytes, fed to a new decoder, must
 * end in its action, and no two bindings may have the same keys.
 */
#include "KeyDecoder.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

namespace {

// What the decoder makes of `keys`, taken afresh: the action of each byte.
std::vector<KeyDecoder::Action> actionsOf(std::string_view keys) {
    KeyDecoder decoder;
    std::vector<KeyDecoder::Action> actions;
    for (const char key : keys) {
        // Plain char may be signed; the cast keeps bytes from 0x80 up from turning negative.
        actions.push_back(decoder.take(static_cast<unsigned char>(key)));
    }
    return actions;
}

TEST(KeyDecoder, EachBindingGivesItsActionOnItsLastByteAlone) {
    for (const KeyDecoder::Binding& binding : keyBindings) {
        // Needs at least one byte in each binding, since size() - 1 would wrap at 0. Three bytes
        // expect none, none, then the action.
        std::vector<KeyDecoder::Action> expected(binding.keys.size() - 1, KeyDecoder::Action::none);
        expected.push_back(binding.action);
        EXPECT_EQ(actionsOf(binding.keys), expected) << testing::PrintToString(binding.keys);
    }
}

TEST(KeyDecoder, NoKeysAreBoundTwice) {
    std::set<std::string_view> seen;
    for (const KeyDecoder::Binding& binding : keyBindings) {
        EXPECT_TRUE(seen.insert(binding.keys).second) << testing::PrintToString(binding.keys);
    }
}

} // namespace
