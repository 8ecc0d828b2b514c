/*
 * Assembles incoming bytes into lines and collapses a run of identical lines into one line plus a
 * count. Writing goes through put, which stops for good at the byte bound after writing one
 * notice. finish writes a trailing partial line and any pending count.
 */
#include "log/log_keeper.h"

#include "files/message_text.h"
#include "files/replace_file.h"

void LogKeeper::add(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != '\n') {
            // Characters past bound_ + 1 are dropped to keep memory bounded; such a line triggers
            // the cut in put anyway.
            if (partial_.size() <= bound_) partial_ += data[i]; // a longer line is past the bound anyway
            continue;
        }
        line(partial_);
        partial_.clear();
    }
}

void LogKeeper::finish() {
    if (!partial_.empty()) line(partial_);
    partial_.clear();
    sayRepeats();
}

void LogKeeper::line(const std::string& text) {
    if (haveLast_ && text == last_) {
        ++repeats_;
        return;
    }
    sayRepeats();
    put(text);
    last_ = text;
    haveLast_ = true;
}

void LogKeeper::sayRepeats() {
    if (repeats_ == 0) return;
    put("kokmelo: the line above came " + std::to_string(repeats_) + " more time" + (repeats_ == 1 ? "" : "s") +
        " in a row");
    repeats_ = 0;
}

void LogKeeper::put(const std::string& text) {
    if (cut_) return;
    const std::string cutLine = "kokmelo: log cut here: this run has written " + sizeText(bound_) + " into it";
    // Room for the cut notice is kept in reserve, so the notice itself still fits within the
    // bound.
    if (written_ + text.size() + 1 + cutLine.size() + 1 > bound_) {
        writeAll(fd_, (cutLine + "\n").data(), cutLine.size() + 1);
        cut_ = true;
        return;
    }
    const std::string withEnd = text + "\n";
    writeAll(fd_, withEnd.data(), withEnd.size());
    written_ += withEnd.size();
}
