#include "LineReader.h"

#include <istream>
#include <limits>
#include <new>

namespace {

// Has the stream rethrow what its reads catch, so that memory running out is not mistaken
// for a read error or the end: the streams catch every exception inside a read and only
// set badbit, unless badbit is among their exceptions.
class RethrowingReads {
public:
    explicit RethrowingReads(std::istream& in) : in(in), previous(in.exceptions()) {
        in.exceptions(previous | std::ios::badbit);
    }
    RethrowingReads(const RethrowingReads&) = delete;
    RethrowingReads& operator=(const RethrowingReads&) = delete;
    ~RethrowingReads() { in.exceptions(previous); }

private:
    std::istream& in;
    std::ios::iostate previous;
};

} // namespace

LineRead readLine(std::istream& in, std::string& line) {
    line.clear();
    if (in.bad()) {
        return LineRead::error;
    }
    try {
        const RethrowingReads rethrowing(in);
        std::getline(in, line);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A read error: what came before it on this line is no whole line, so no data.
        line.clear();
        return LineRead::error;
    }
    if (in.fail() && line.empty()) {
        return LineRead::end;
    }
    const bool endedByLineFeed = in.good();
    if (endedByLineFeed && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return LineRead::line;
}

void discardLine(std::istream& in, std::string& line) {
    std::string().swap(line);
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}
