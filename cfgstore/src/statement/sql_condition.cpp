// The WHERE condition: predicates joined by NOT, AND, OR and parentheses, turned into postfix
// order with an operator stack.
#include <vector>

#include "sql/sql_error_codes.h"
#include "statement/sql_parser.h"

namespace {

constexpr int32_t kExpClose = -1503, kExpAnd = -1511, kExpNull = -1512, kExpRelation = -1522,
                  kExpBoolean = -1523, kExpColName = -1524, kExpSearch = -1529,
                  kGarbage = -1502;

// A higher number binds tighter: A OR B AND C comes out as A B C AND OR.
int precedence(int16_t code) {
    switch (code) {
    case SQLW_NOT: return 3;
    case SQLW_AND: return 2;
    case SQLW_OR: return 1;
    default: return 0;  // "(" on the stack lets nothing pass
    }
}

// What the last word read was, for the sequences that are refused.
enum class Last { NOTHING, PREDICATE, OPEN, CLOSE, NOT, BOOLEAN };

// Predicates go straight to the statement's condition list, while operators and "(" wait on stack_
// until a weaker operator, a ")" or the end releases them. NOT A = 1 AND B = 2 is stored as A = 1,
// NOT, B = 2, AND. The code after each refusal counts on SqlParser::fail not returning.
class ConditionReader {
public:
    ConditionReader(SqlParser& parser, SV_STATEMENT& statement)
        : p_(parser), s_(statement) {}

    void read(bool in_select) {
        for (;;) {
            const SV_TOKEN& word = p_.peek();
            if (word.code == SQLW_END) break;
            if (word.cls == SQLC_UNSUPPORTED) SqlParser::fail(SQLERR_UNSUPP, p_.take());
            if (!step(word)) {
                // A SELECT can go on after its condition, so there the word is left unread for the
                // caller; in other statements it is refused.
                if (!in_select) SqlParser::fail(kGarbage, p_.take());
                break;
            }
        }
        finish();
    }

private:
    // True where a predicate, "(" or NOT may come; false after a predicate or ")", where only AND,
    // OR or ")" can continue.
    bool expecting_operand() const {
        return last_ == Last::NOTHING || last_ == Last::OPEN || last_ == Last::NOT ||
               last_ == Last::BOOLEAN;
    }

    // Consumes the word when it continues the condition; false when it cannot.
    bool step(const SV_TOKEN& word) {
        const bool operand = expecting_operand();
        if (word.code == SQLW_NAME || word.cls == SQLC_NAMELIKE) {
            if (!operand) SqlParser::fail(kExpBoolean, p_.take());
            predicate();
            last_ = Last::PREDICATE;
        } else if (word.code == SQLW_OPEN) {
            if (!operand) SqlParser::fail(kExpBoolean, p_.take());
            p_.take();
            stack_.push_back(SQLW_OPEN);
            last_ = Last::OPEN;
        } else if (word.code == SQLW_CLOSE) {
            // Refuses "()" and a ")" right after NOT, AND or OR.
            if (operand) SqlParser::fail(SQLERR_SYNTAX, p_.take());
            const SV_TOKEN close = p_.take();
            while (!stack_.empty() && stack_.back() != SQLW_OPEN) pop_to_output();
            // The stack ran out without an "(", so this ")" closes nothing.
            if (stack_.empty()) SqlParser::fail(kExpBoolean, close);
            stack_.pop_back();
            last_ = Last::CLOSE;
        } else if (word.code == SQLW_NOT) {
            // After a complete operand NOT cannot continue the condition; read decides whether
            // that ends it or is an error.
            if (!operand) return false;
            // NOT NOT is refused, but NOT (NOT A = 1) passes because the word before the second
            // NOT is "(".
            if (last_ == Last::NOT) SqlParser::fail(SQLERR_SYNTAX, p_.take());
            p_.take();
            // Pushed without releasing anything, since its operand is still to be read.
            stack_.push_back(SQLW_NOT);
            last_ = Last::NOT;
        } else if (word.code == SQLW_AND || word.code == SQLW_OR) {
            if (operand) SqlParser::fail(SQLERR_SYNTAX, p_.take());
            const int16_t code = p_.take().code;
            // Equal precedence is released too, so A AND B AND C groups from the left as A B AND C
            // AND. An "(" has precedence 0 and stops the loop.
            while (!stack_.empty() && precedence(stack_.back()) >= precedence(code))
                pop_to_output();
            stack_.push_back(code);
            last_ = Last::BOOLEAN;
        } else {
            return false;
        }
        return true;
    }

    void pop_to_output() {
        SV_CONDITION_ITEM item;
        item.code = stack_.back();
        stack_.pop_back();
        s_.condition.push_back(item);
    }

    SV_TOKEN value_of(const std::string& column) {
        SV_TOKEN value = p_.expect_value();
        if (value.code == SQLW_PARAM) {
            // The parameter takes the count so far as its position, and a descriptor with the
            // column's name is added in the same step, so parameters and descriptors keep the same
            // order.
            value.position = int16_t(s_.condition_params++);
            SV_DESCRIPTOR descriptor;
            descriptor.name = column;
            s_.descriptors.push_back(descriptor);
        }
        return value;
    }

    void predicate() {
        SV_TOKEN column = p_.take();
        column.text = sql_column_name(column.text);
        const SV_TOKEN relation = p_.take();
        SV_CONDITION_ITEM item;
        item.column = column;
        // The range test needs the codes of the comparison operators to lie together between
        // SQLW_LT and SQLW_GE.
        if (relation.code >= SQLW_LT && relation.code <= SQLW_GE) {
            item.code = relation.code;
            item.value = value_of(column.text);
            s_.condition.push_back(item);
        } else if (relation.code == SQLW_BETWEEN) {
            // A BETWEEN 1 AND 5 becomes A >= 1, A <= 5, AND. This AND is read here and written
            // straight to the output, so it never meets the stack, and a NOT in front negates the
            // whole pair.
            item.code = SQLW_GE;
            item.value = value_of(column.text);
            p_.expect(SQLW_AND, kExpAnd);
            SV_CONDITION_ITEM upper = item;
            upper.code = SQLW_LE;
            upper.value = value_of(column.text);
            s_.condition.push_back(item);
            s_.condition.push_back(upper);
            SV_CONDITION_ITEM both;
            both.code = SQLW_AND;
            s_.condition.push_back(both);
        } else if (relation.code == SQLW_IS) {
            item.code = SQLW_IS;
            if (p_.peek().code == SQLW_NOT) {
                p_.take();
                // The NOT of IS NOT NULL becomes part of the item's code and is not an operator on
                // the stack.
                item.code = SQLW_IS_NOT_NULL;
            }
            p_.expect(SQLW_NULL, kExpNull);
            s_.condition.push_back(item);
        } else {
            SqlParser::fail(kExpRelation, relation);
        }
    }

    void finish() {
        const SV_TOKEN& word = p_.peek();
        if (last_ == Last::OPEN) SqlParser::fail(kExpClose, word);
        if (last_ == Last::NOT || last_ == Last::BOOLEAN) SqlParser::fail(kExpColName, word);
        if (last_ == Last::NOTHING) SqlParser::fail(kExpSearch, word);
        // What is left is released from the top, so the last operator read comes out first. An "("
        // still here was never closed.
        while (!stack_.empty()) {
            if (stack_.back() == SQLW_OPEN) SqlParser::fail(kExpClose, word);
            pop_to_output();
        }
    }

    SqlParser& p_;
    SV_STATEMENT& s_;
    std::vector<int16_t> stack_;
    Last last_ = Last::NOTHING;
};

}  // namespace

void SqlParser::condition(SV_STATEMENT& statement, bool in_select) {
    ConditionReader(*this, statement).read(in_select);
}
