#pragma once

#include <vector>

#include <QString>
#include <QStringMatcher>
#include <QStringView>

#include "plugin/ColumnHits.h"
#include "plugin/OneByteMatcher.h"
#include "plugin/ValueSearch.h"

class FieldValues;
class PluginValues;

// A text looked for in values to be replaced: anywhere in a value or as the whole value, with or without
// regard to letter case.
class ValueMatch
{
public:
    ValueMatch(const QString& text, Qt::CaseSensitivity caseSensitivity, bool wholeValue);

    // Never for an empty text.
    bool matches(QStringView value) const;
    // `value` with every match replaced by `replacement`; the replacement as a whole for a whole value.
    QString replaced(QStringView value, const QString& replacement) const;
    // Every value that matches, the header first, then every block's chosen type, in order. Labels and
    // keys are not values: a replacement never reaches them. Blocks kept whole have no values.
    std::vector<SearchHit> find(const PluginValues& values) const;
    // The hits of `find` in block `block` alone (-1: the header), in order.
    std::vector<SearchHit> findIn(const PluginValues& values, int block) const;
    // The same counted, with only the first `listed` hits kept; with `within`, in the blocks it marks only
    // (those that held a text this one holds, as ValueSearch::count).
    ValueSearch::Counted count(
        const PluginValues& values, size_t listed, const std::vector<bool>* within = nullptr) const;

private:
    // The parameters of `column`'s type whose default matches: an empty value stands for it.
    ColumnHits::Fixed fixedOf(const FieldValues& column) const;
    // Hands the hits of the header and of each block's chosen type to `columnHits`, in order; with
    // `within`, in the blocks it marks only.
    template <typename InColumn>
    void search(
        const PluginValues& values, const std::vector<bool>* within, const InColumn& columnHits) const;

    QString text;
    Qt::CaseSensitivity caseSensitivity;
    bool wholeValue;
    QStringMatcher matcher;
    // For the values kept one byte per character: nearly all.
    OneByteMatcher bytes;
};
