#pragma once

#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>

// A stream buffer for tests: yields `content`, then fails the next read the way a failing
// disk, terminal or pipe does (the streams catch what a buffer throws and set badbit).
class FailingBuffer : public std::streambuf {
public:
    explicit FailingBuffer(std::string content) : content(std::move(content)) {
        setg(this->content.data(), this->content.data(),
             this->content.data() + this->content.size());
    }

protected:
    int_type underflow() override { throw std::runtime_error("read error"); }

private:
    std::string content;
};
