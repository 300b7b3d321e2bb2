// Expressions over one data file's columns, evaluated on its current record.
#include <new>

#include "engine.h"
#include "report.h"

namespace dbase {

// A null source is compiled as an empty text. The result keeps a plain pointer to `data`, which
// expr4true later uses to reach the current record, so the data file must stay open as long as the
// expression is in use.
Expr4* expr4parse(Data4* data, const char* source) {
    int error = 0;
    auto compiled = expr::Expression::compile(source != nullptr ? source : "", data->columns, error);
    if (compiled == nullptr) {
        report(data->code, error != 0 ? error : e4unrec_value, {source != nullptr ? source : ""});
        return nullptr;
    }
    auto* expression = new (std::nothrow) Expr4{data, std::move(compiled)};
    if (expression == nullptr) report_severe(data->code, e4memory);
    return expression;
}

int expr4true(Expr4* expression) {
    if (expression->expression->type() != expr::Type::Logical)
        return report(expression->data->code, e4result, {"not a logical expression"});
    // The record buffer is looked up at each call, so one parsed filter follows the data file from
    // record to record.
    return expression->expression->eval_logical(expression->data->record.data()) ? 1 : 0;
}

void expr4free(Expr4* expression) { delete expression; }

}  // namespace dbase
