/*
 * Steps through an answer by whole characters, taking a base and the zero-column marks after it as
 * one stop.
 */
#include "AnswerCharacters.h"

#include "CharacterWidth.h"
#include "Utf8.h"
#include "VisibleControls.h"

int firstGlyphColumns(std::string_view character) {
    if (character == "\t" || isInvalid(character)) {
        return 1;
    }
    const VisibleControl control = visibleControlAt(character);
    if (!control.form.empty()) {
        return firstGlyphColumns(characterAt(control.form, 0));
    }
    return characterColumns(codePointOf(character));
}

bool joinsPrevious(std::string_view text, std::size_t at) {
    const std::string_view character = characterAt(text, at);
    // A lone byte never joins, which also keeps an invalid byte from being decoded as a code
    // point.
    return character.size() > 1 && visibleControlAt(character).form.empty() &&
           characterColumns(codePointOf(character)) == 0;
}

std::size_t nextStop(std::string_view text, std::size_t at) {
    at += characterLength(text, at);
    while (at < text.size() && joinsPrevious(text, at)) {
        at += characterLength(text, at);
    }
    return at;
}

std::size_t previousStop(std::string_view text, std::size_t at) {
    do {
        // From 3 in "e" plus a two-byte mark, this visits 1, then 0.
        at = characterStart(text, at - 1);
    } while (at > 0 && joinsPrevious(text, at));
    return at;
}
