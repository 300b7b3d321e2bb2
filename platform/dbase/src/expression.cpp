#include "expression.h"

#include "dbase/error_codes.h"
#include "expr_node.h"
#include "expr_parser.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace dbase::expr {

namespace {

// Texts longer than this are refused before parsing (index keys and filters are far shorter).
constexpr std::size_t kMaxSourceLength = 4096;

class CompiledExpression final : public Expression {
public:
    CompiledExpression(NodePtr root, ScratchPlan plan) : root_(std::move(root)) {
        result_at_ = plan.reserve(root_->capacity());
        // At least one byte, so that texts of '' are written to a real address, never to null.
        scratch_.resize(std::max<std::size_t>(static_cast<std::size_t>(plan.size()), 1));
    }

    bool fits() const noexcept { return result_at_ >= 0; }

    Type type() const noexcept override { return root_->type(); }

    int length() const noexcept override {
        switch (root_->type()) {
        case Type::Character:
        case Type::Date: return root_->width();
        case Type::Numeric: return static_cast<int>(sizeof(double));
        default: return 1;
        }
    }

    void eval_text(const char* record, char* out) const override {
        const int width = length();
        int written = 0;
        if (root_->type() == Type::Character || root_->type() == Type::Date) {
            char* result = scratch_.data() + result_at_;
            written = root_->text(context(record), result);
            if (written > 0) std::memcpy(out, result, static_cast<std::size_t>(written));
        }
        if (width > written) std::memset(out + written, ' ', static_cast<std::size_t>(width - written));
    }

    double eval_number(const char* record) const override { return root_->number(context(record)); }

    bool eval_logical(const char* record) const override { return root_->logical(context(record)); }

private:
    EvalContext context(const char* record) const noexcept { return {record, scratch_.data()}; }

    NodePtr root_;
    int result_at_ = -1;
    // The work area of every evaluation; evaluations of one expression do not overlap, as the
    // engine serves one thread.
    mutable std::vector<char> scratch_;
};

}  // namespace

std::unique_ptr<Expression> Expression::compile(std::string_view source,
                                                std::span<const Column> columns, int& error) {
    if (source.size() > kMaxSourceLength) {
        error = e4overflow;
        return nullptr;
    }
    try {
        ScratchPlan plan;
        Parser parser(source, columns, plan);
        NodePtr root = parser.parse(error);
        if (!root) return nullptr;
        auto compiled = std::make_unique<CompiledExpression>(std::move(root), plan);
        if (!compiled->fits()) {
            error = e4overflow;
            return nullptr;
        }
        return compiled;
    } catch (const std::bad_alloc&) {
        error = e4memory;
        return nullptr;
    }
}

}  // namespace dbase::expr
