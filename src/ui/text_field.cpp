/*
 * Edits a line of text from the input's typed bytes. While focused, each frame hands them to
 * apply(), which changes the text at its end, and show() copies the result to the label with the
 * caret.
 */
#include "ui/text_field.h"

#include "engine/engine.h"

namespace rummy::ui {

int utf8Length(const std::string& s) {
    int n = 0;
    // Continuation bytes have the form 10xxxxxx; counting the others counts characters.
    for (unsigned char c : s)
        if ((c & 0xc0) != 0x80) ++n;
    return n;
}

void TextField::setText(std::string t) {
    text_ = std::move(t);
    show();
}

void TextField::setFocus(bool on) {
    if (focused_ == on) return;
    focused_ = on;
    if (eng::Engine::hasCurrent()) eng::Engine::current().input().textInputWanted = on;
    show();
}

void TextField::update() {
    if (!focused_) return;
    const std::string& typed = eng::Engine::current().input().typed();
    if (!typed.empty()) apply(typed);
}

bool TextField::apply(const std::string& typed) {
    for (size_t i = 0; i < typed.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == '\n') {
            setFocus(false);
            // Without the focus setFocus() returns early, so text typed before this enter is drawn
            // here. Bytes after the enter are dropped.
            show();
            onEndEdit.raise(text_);
            return false;
        }
        if (c == '\b') {
            // Back over continuation bytes to the start of the last character.
            size_t end = text_.size();
            while (end > 0 && (static_cast<unsigned char>(text_[end - 1]) & 0xc0) == 0x80) --end;
            // For a last character of bytes C3 A9, end stops at 1 and the text shrinks to 0 bytes.
            text_.resize(end > 0 ? end - 1 : 0);
            continue;
        }
        if (c < 0x20 || c == 0x7f) continue;  // other control characters are not text
        // One whole character at a time, so a limit never cuts one in half.
        size_t len = 1;
        while (i + len < typed.size() &&
               (static_cast<unsigned char>(typed[i + len]) & 0xc0) == 0x80)
            ++len;
        if (characterLimit <= 0 || utf8Length(text_) < characterLimit) text_.append(typed, i, len);
        // The loop's own ++i adds the last step, also for a character the limit refused.
        i += len - 1;
    }
    show();
    return true;
}

void TextField::show() {
    if (label) label->setText(focused_ ? text_ + "|" : text_);
}

}  // namespace rummy::ui
