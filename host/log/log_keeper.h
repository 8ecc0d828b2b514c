// What reaches the window's log file: whole lines, a line that comes again straight after itself counted instead of
// written again (a message of every frame would otherwise fill the disk), and at most a bound of bytes per run,
// after which one line says the log is cut there.
#pragma once
#include <cstddef>
#include <string>

class LogKeeper {
public:
    LogKeeper(int fd, std::size_t bound) : fd_(fd), bound_(bound) {}

    // Takes printed bytes in pieces as they come; a line is written once it is complete.
    void add(const char* data, std::size_t size);
    // Writes what is still held: a last line without its end, the count of a repeated line.
    void finish();
    // Whether the bound was reached.
    bool cut() const { return cut_; }

private:
    void line(const std::string& text);
    void sayRepeats();
    void put(const std::string& text);

    int fd_;
    std::size_t bound_;
    std::size_t written_ = 0;
    bool cut_ = false;
    std::string partial_;
    std::string last_;
    bool haveLast_ = false;
    std::size_t repeats_ = 0;
};
