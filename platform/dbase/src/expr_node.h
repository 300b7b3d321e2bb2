// One node of a compiled expression tree. Nodes are built once by the parser, which checks every
// operand's type, so each node is only ever asked for the kind of value its type gives.
#pragma once

#include "expression.h"

#include <memory>

namespace dbase::expr {

// What one evaluation sees: the record buffer and the expression's own work area, whose size
// the parser fixed at compile time (so evaluating allocates nothing).
struct EvalContext {
    const char* record;
    char* scratch;
};

class Node {
public:
    // `width`: the most bytes a Character result holds (8 for a Date's text form);
    // `capacity`: the bytes of the output buffer that text() may use while it works, >= width.
    Node(Type type, int width, int capacity) : type_(type), width_(width), capacity_(capacity) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Type type() const noexcept { return type_; }
    int width() const noexcept { return width_; }
    int capacity() const noexcept { return capacity_; }

    // Character: writes the value to `out` (capacity() bytes available) and answers its length,
    // at most width(). Date: the eight characters YYYYMMDD (blanks for a blank date).
    virtual int text(const EvalContext&, char*) const { return 0; }
    // Numeric: the value. Date: the Julian day number, 0 for a blank or invalid date.
    virtual double number(const EvalContext&) const { return 0; }
    // Logical: the value.
    virtual bool logical(const EvalContext&) const { return false; }

private:
    Type type_;
    int width_;
    int capacity_;
};

using NodePtr = std::unique_ptr<Node>;

// The largest Character result or work space one node may have; wider expressions are refused
// with e4overflow, so a hostile expression cannot make the work area grow without bound.
inline constexpr int kMaxTextWidth = 4096;

// Hands out slices of the expression's work area while the tree is built.
class ScratchPlan {
public:
    // Reserves `bytes` and answers their offset, or -1 when the work area would pass its limit.
    int reserve(int bytes) noexcept {
        if (bytes < 0 || bytes > kMaxScratch - size_) return -1;
        const int offset = size_;
        size_ += bytes;
        return offset;
    }
    int size() const noexcept { return size_; }

private:
    static constexpr int kMaxScratch = 1 << 22;
    int size_ = 0;
};

}  // namespace dbase::expr
