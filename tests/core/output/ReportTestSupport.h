#pragma once

// Reading the printed reports back in tests: the tables of a list document
// and the texts of their rows.

#include "core/output/ReportDocument.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kavelto::test {

// Every row of each table: a lazy table (a list as long as the site) is made whole.
inline std::vector<std::shared_ptr<const TReportTable>> TablesOf(const TListDocument& list) {
    std::vector<std::shared_ptr<const TReportTable>> tables;
    for (const TReportItem& item : list.Items())
        if (const auto* t = std::get_if<TReportTable>(&item))
            tables.push_back(t->IsLazy() ? std::make_shared<const TReportTable>(t->Whole())
                                         : std::shared_ptr<const TReportTable>(std::shared_ptr<void>(), t));
    return tables;
}

inline std::vector<std::string> RowTexts(const TReportTable& t, std::int32_t r) {
    std::vector<std::string> texts;
    for (std::int32_t c = 0; c < t.ColCount(); ++c)
        texts.push_back(t.Cell(c, r).Text);
    return texts;
}

inline std::vector<std::int32_t> ColWidths(const TReportTable& t) {
    std::vector<std::int32_t> widths;
    for (std::int32_t c = 0; c < t.ColCount(); ++c)
        widths.push_back(t.ColWidth(c));
    return widths;
}

// The kinds of the items in order: T table, I image, P page break, S spacer.
inline std::string ItemKinds(const TListDocument& list) {
    std::string kinds;
    for (const TReportItem& item : list.Items())
        kinds += "TIPS"[item.index()];
    return kinds;
}

} // namespace kavelto::test
