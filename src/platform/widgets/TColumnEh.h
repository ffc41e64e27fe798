#pragma once

#include "TColor.h"

#include <QString>
#include <Qt>

#include <optional>

class TDBGridEh;

enum TSortMarkerEh { smNoneEh, smUpEh, smDownEh };
// What a column's footer cell shows: nothing, a fixed text, the sum of the column over the rows
// shown (in the column's display format), or the number of rows shown.
enum TFooterValueType { fvtNon, fvtStaticText, fvtSum, fvtCount };

// One column of a TDBGridEh, bound to a dataset field by name: its title, width, visibility,
// tag, alignment, display format, colours, title sort marker and footer. Owned by its grid; a
// change shows at once. The field's label is the title and its display format the format
// unless the column sets its own.
class TColumnEh {
public:
    TColumnEh(TDBGridEh *grid, const QString &fieldName);

    TDBGridEh *Grid() const { return m_grid; }
    int Index() const;
    const QString &FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name);
    // The dataset field shown, -1 while the grid has no dataset or the dataset no such field.
    int FieldIndex() const { return m_fieldIndex; }

    QString TitleCaption() const;
    void SetTitleCaption(const QString &caption);
    bool TitleButton() const { return m_titleButton; }
    void SetTitleButton(bool on) { m_titleButton = on; }
    TSortMarkerEh SortMarker() const { return m_sortMarker; }
    // Marks the column as the grid's SetSortMarker does.
    void SetSortMarker(TSortMarkerEh marker);

    int Width() const { return m_width; }
    void SetWidth(int width);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    // Right for number fields, left otherwise, until set.
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment alignment);
    QString DisplayFormat() const;
    void SetDisplayFormat(const QString &format);
    // The grid's Color and FixedColor until set.
    TColor Color() const;
    void SetColor(TColor color);
    TColor TitleColor() const;
    void SetTitleColor(TColor color);

    TFooterValueType FooterValueType() const { return m_footerValueType; }
    void SetFooterValueType(TFooterValueType type);
    // The text of a static footer.
    const QString &FooterValue() const { return m_footerValue; }
    void SetFooterValue(const QString &text);

private:
    friend class TDBGridEh;
    void Changed();

    TDBGridEh *m_grid;
    QString m_fieldName;
    int m_fieldIndex = -1;
    QString m_titleCaption;
    bool m_titleButton = false;
    TSortMarkerEh m_sortMarker = smNoneEh;
    int m_width = 64;
    bool m_visible = true;
    int m_tag = 0;
    Qt::Alignment m_alignment;
    bool m_alignmentSet = false;
    QString m_displayFormat;
    std::optional<TColor> m_color;
    std::optional<TColor> m_titleColor;
    TFooterValueType m_footerValueType = fvtNon;
    QString m_footerValue;
};
