#pragma once

#include <cstddef>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

// A stream buffer for tests: a file that arrives in pieces, one per read, as a pipe or a
// FIFO delivers it; after the last piece it ends, or fails the way a failing disk does.
class PiecesBuffer : public std::streambuf {
public:
    explicit PiecesBuffer(std::vector<std::string> pieces, bool failsAfter = false)
        : pieces(std::move(pieces)), failsAfter(failsAfter) {}

    // `content` in pieces of `size` bytes (the last one may be shorter).
    static std::vector<std::string> cut(const std::string& content, std::size_t size) {
        std::vector<std::string> pieces;
        for (std::size_t at = 0; at < content.size(); at += size) {
            pieces.push_back(content.substr(at, size));
        }
        return pieces;
    }

protected:
    int_type underflow() override {
        if (next == pieces.size()) {
            if (failsAfter) {
                throw std::runtime_error("read error");
            }
            return traits_type::eof();
        }
        std::string& piece = pieces[next++];
        setg(piece.data(), piece.data(), piece.data() + piece.size());
        return traits_type::to_int_type(piece.front());
    }

private:
    std::vector<std::string> pieces; // none of them empty
    std::size_t next = 0;
    bool failsAfter;
};
