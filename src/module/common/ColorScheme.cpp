/*
 * Recolours a form and every widget under it with the colours in section "ColorOption" of
 * "Halvernpos.ini". ApplyColorScheme reads the style and four colours, paints the form in the back
 * colour, and looks up each descendant's upper-cased class name in a table of recolour functions.
 * Classes missing from the table keep their design colours. The functions treat design colours as
 * markers: clGreen becomes the line colour (the title colour for label text), the design
 * background becomes the back colour, and clBtnFace is mostly left alone. Grid classes are reached
 * only through named properties and invoked methods.
 */
#include "ColorScheme.h"

#include "module/common/DesignLook.h"
#include "module/common/Global.h"
#include "platform/data/NumberText.h"
#include "platform/widgets/ControlColor.h"
#include "platform/widgets/TFlatButton.h"
#include "platform/widgets/TFlatComboBox.h"
#include "platform/widgets/TFlatDateTimePicker.h"
#include "platform/widgets/TFlatEdit.h"
#include "platform/widgets/TFlatMemo.h"
#include "platform/widgets/TFlatPanel.h"
#include "platform/widgets/TLabel.h"

#include <QHash>
#include <QWidget>

#include <functional>

namespace {

// Given to flat panels designed in clBtnFace. Labels already in this colour keep it.
constexpr TColor Beige = 14084846;      // 0xD6EAEE
// Given to a TPanel whose colour matches none of the design markers. It equals the default
// backcolor below.
constexpr TColor PlainBack = 15528176;  // 0xECF0F0

// The four configured colours. Each stays 0 until ApplyColorScheme fills it in.
struct TScheme {
    TColor Back = 0;  // B
    TColor Line = 0;  // L
    TColor Title = 0; // T
    TColor Menu = 0;  // M
};

// defaultText is passed to ReadIni as the default. The text is then parsed with StrToInt64.
qint64 ReadColorOption(const QString &key, const QString &defaultText)
{
    QString value;
    ReadIni(QStringLiteral("Halvernpos.ini"), QStringLiteral("ColorOption"), key, value, QString(), defaultText);
    return StrToInt64(value);
}

// Colour properties of controls whose classes the kit does not define (the data grids) are
// reached by name.
TColor PropertyColor(const QWidget *control, const char *name)
{
    return control->property(name).value<TColor>();
}

void SetPropertyColor(QWidget *control, const char *name, TColor color)
{
    control->setProperty(name, QVariant::fromValue(color));
}

// For each column from 0 up to the count held in countProperty, setter(column, color) is called
// through Qt's meta-object system. A grid without that property reads a count of 0, so no call is
// made.
void SetColumnColors(QWidget *grid, const char *countProperty, const char *setter, TColor color)
{
    const int count = grid->property(countProperty).toInt();
    for (int column = 0; column < count; ++column)
        QMetaObject::invokeMethod(grid, setter, Q_ARG(int, column), Q_ARG(quint32, color));
}

// Grid lines and big cells take the line colour; the cells and every column take the back colour.
// A fixed area designed in clGreen becomes the line colour. Any other fixed area becomes the back
// colour with black text.
void RecolorAdvColumnGrid(QWidget *grid, const TScheme &scheme)
{
    SetPropertyColor(grid, "BigCellColor", scheme.Line);
    SetPropertyColor(grid, "GridLineColor", scheme.Line);
    SetPropertyColor(grid, "Color", scheme.Back);
    SetColumnColors(grid, "ColCount", "SetColumnColor", scheme.Back);
    if (PropertyColor(grid, "FixedColor") != clGreen) {
        SetPropertyColor(grid, "FixedColor", scheme.Back);
        SetPropertyColor(grid, "FixedFontColor", clBlack);
    } else {
        SetPropertyColor(grid, "FixedColor", scheme.Line);
    }
    // The footer is the only place where the menu colour is used.
    SetPropertyColor(grid, "FloatingFooterColor", scheme.Menu);
    grid->update();
}

// Unlike the column grid, this grid's fixed area and every column title always take the line
// colour.
void RecolorAdvDBGridEh(QWidget *grid, const TScheme &scheme)
{
    SetPropertyColor(grid, "Color", scheme.Back);
    SetPropertyColor(grid, "FixedColor", scheme.Line);
    SetColumnColors(grid, "ColumnCount", "SetColumnColor", scheme.Back);
    SetColumnColors(grid, "ColumnCount", "SetColumnTitleColor", scheme.Line);
}

void RecolorDBGridEh(QWidget *grid, const TScheme &scheme)
{
    SetPropertyColor(grid, "Color", scheme.Back);
    SetColumnColors(grid, "ColumnCount", "SetColumnColor", scheme.Back);
}

// The comparison ignores case, so "PanelMain" and "panelmain" both count as the main panel.
bool IsPanelMain(const QWidget *panel)
{
    return panel->objectName().toUpper() == QLatin1String("PANELMAIN");
}

// Tests run in this order: the main panel takes back; clBtnFace is kept; clGreen takes line; the
// design background or clInfoBk takes back; anything else takes PlainBack. For example, a panel
// designed in clInfoBk ends in the back colour, while one in clWhite ends in PlainBack.
void RecolorPanel(QWidget *panel, const TScheme &scheme)
{
    if (IsPanelMain(panel)) {
        SetColor(panel, scheme.Back);
        return;
    }
    const TColor color = ColorOf(panel);
    if (color == clBtnFace)
        return;
    if (color == clGreen)
        SetColor(panel, scheme.Line);
    else if (color == DesignBackground || color == clInfoBk)
        SetColor(panel, scheme.Back);
    else
        SetColor(panel, PlainBack);
}

// Unlike a TPanel, a flat panel in clBtnFace turns Beige. A non-green panel gets line-coloured
// highlight and shadow. A green panel takes the line colour, and only its edges that are still
// clGreen are replaced.
void RecolorFlatPanel(QWidget *control, const TScheme &scheme)
{
    auto *panel = static_cast<TFlatPanel *>(control);
    if (IsPanelMain(panel)) {
        panel->SetColor(scheme.Back);
    } else if (panel->Color() == clBtnFace) {
        panel->SetColor(Beige);
    } else if (panel->Color() != clGreen) {
        panel->SetColor(scheme.Back);
        panel->SetColorHighLight(scheme.Line);
        panel->SetColorShadow(scheme.Line);
    } else {
        panel->SetColor(scheme.Line);
        if (panel->ColorHighLight() == clGreen)
            panel->SetColorHighLight(scheme.Line);
        if (panel->ColorShadow() == clGreen)
            panel->SetColorShadow(scheme.Line);
    }
}

// All three colours are read before any is changed, so each test sees the design values. The flat
// colour goes to back when it was the design background, to white when the border was clGreen, and
// is otherwise kept. Focus takes back only when designed in the design background, else white. The
// border takes back when designed in the design background or clInfoBk, else the line colour.
void RecolorFlatEdit(QWidget *control, const TScheme &scheme)
{
    auto *edit = static_cast<TFlatEdit *>(control);
    const TColor flat = edit->ColorFlat();
    const TColor focused = edit->ColorFocused();
    const TColor border = edit->ColorBorder();
    if (flat == DesignBackground)
        edit->SetColorFlat(scheme.Back);
    else if (border == clGreen)
        edit->SetColorFlat(clWhite);
    edit->SetColorFocused(focused == DesignBackground ? scheme.Back : clWhite);
    edit->SetColorBorder(border == DesignBackground || border == clInfoBk ? scheme.Back : scheme.Line);
}

// Any colour other than the design background turns white. Only a clGreen border is replaced.
void RecolorFlatComboBox(QWidget *control, const TScheme &scheme)
{
    auto *box = static_cast<TFlatComboBox *>(control);
    box->SetColor(box->Color() == DesignBackground ? scheme.Back : clWhite);
    if (box->ColorBorder() == clGreen)
        box->SetColorBorder(scheme.Line);
}

// Labels in clBtnFace or Beige keep their colour; all others take the back colour. clGreen text
// takes the title colour, its only use.
void RecolorLabel(QWidget *control, const TScheme &scheme)
{
    auto *label = static_cast<TLabel *>(control);
    if (label->Color() != clBtnFace && label->Color() != Beige)
        label->SetColor(scheme.Back);
    if (label->FontColor() == clGreen)
        label->SetFontColor(scheme.Title);
}

// The picker keeps the back colour only when it was designed in the design background without a
// clGreen border; every other picker turns white. Its calendar title always takes the line colour.
void RecolorFlatDateTimePicker(QWidget *control, const TScheme &scheme)
{
    auto *picker = static_cast<TFlatDateTimePicker *>(control);
    if (picker->ColorBorder() != clGreen && picker->Color() == DesignBackground)
        picker->SetColor(scheme.Back);
    else
        picker->SetColor(clWhite);
    picker->SetColorBorder(picker->ColorBorder() == DesignBackground ? scheme.Back : scheme.Line);
    picker->SetTitleBackColor(scheme.Line);
}

// Every flat button takes the back colour. Only buttons with a clGreen border also get a
// line-coloured border and highlight and a white focus colour.
void RecolorFlatButton(QWidget *control, const TScheme &scheme)
{
    auto *button = static_cast<TFlatButton *>(control);
    button->SetColor(scheme.Back);
    if (button->ColorBorder() == clGreen) {
        button->SetColorBorder(scheme.Line);
        button->SetColorFocused(clWhite);
        button->SetColorHighLight(scheme.Line);
    }
}

// A memo is recoloured whatever its design colours were.
void RecolorFlatMemo(QWidget *control, const TScheme &scheme)
{
    auto *memo = static_cast<TFlatMemo *>(control);
    memo->SetColorFlat(scheme.Back);
    memo->SetColorFocused(scheme.Back);
    memo->SetColorBorder(scheme.Line);
}

using TRecolor = std::function<void(QWidget *, const TScheme &)>;

// The table is built once, on first use. Its keys are upper-cased class names, matching the lookup
// in ApplyColorScheme. Toolbars are set to clBtnFace whatever the scheme is.
const QHash<QString, TRecolor> &Rows()
{
    // One shared function for the classes that simply take the back colour.
    static const TRecolor toBack = [](QWidget *control, const TScheme &scheme) { SetColor(control, scheme.Back); };
    static const QHash<QString, TRecolor> rows = {
        {QStringLiteral("TADVCOLUMNGRID"), RecolorAdvColumnGrid},
        {QStringLiteral("TADVDBGRIDEH"), RecolorAdvDBGridEh},
        {QStringLiteral("TDBGRIDEH"), RecolorDBGridEh},
        {QStringLiteral("TLISTVIEW"), toBack},
        {QStringLiteral("TLISTBOX"), toBack},
        {QStringLiteral("TRICHEDIT"), toBack},
        {QStringLiteral("TSPLITTER"), toBack},
        {QStringLiteral("TTREEVIEW"), toBack},
        {QStringLiteral("TDBTEXT"), toBack},
        {QStringLiteral("TMEMO"), toBack},
        {QStringLiteral("TPANEL"), RecolorPanel},
        {QStringLiteral("TFLATPANEL"), RecolorFlatPanel},
        {QStringLiteral("TMONTHCALENDAR"),
         [](QWidget *control, const TScheme &scheme) { SetPropertyColor(control, "TitleBackColor", scheme.Line); }},
        {QStringLiteral("TEDIT"),
         [](QWidget *control, const TScheme &scheme) {
             // Only edits designed in the design background are recoloured; any other colour is
             // kept.
             if (ColorOf(control) == DesignBackground)
                 SetColor(control, scheme.Back);
         }},
        {QStringLiteral("TFLATEDIT"), RecolorFlatEdit},
        {QStringLiteral("TFLATCOMBOBOX"), RecolorFlatComboBox},
        {QStringLiteral("TLABEL"), RecolorLabel},
        {QStringLiteral("TFLATDATETIMEPICKER"), RecolorFlatDateTimePicker},
        {QStringLiteral("TFLATBUTTON"), RecolorFlatButton},
        {QStringLiteral("TTOOLBAR"), [](QWidget *control, const TScheme &) { SetColor(control, clBtnFace); }},
        {QStringLiteral("TFLATMEMO"), RecolorFlatMemo},
    };
    return rows;
}

} // namespace

// A null form is ignored.
void ApplyColorScheme(QWidget *form)
{
    if (!form)
        return;
    const qint64 style = ReadColorOption(QStringLiteral("colorstyle"), QStringLiteral("1"));
    TScheme scheme;
    scheme.Back = ColorFromInteger(ReadColorOption(QStringLiteral("backcolor"), QStringLiteral("15528176")));
    scheme.Line = ColorFromInteger(ReadColorOption(QStringLiteral("linecolor"), QStringLiteral("12349763")));
    scheme.Title = ColorFromInteger(ReadColorOption(QStringLiteral("titlecolor"), QStringLiteral("12349763")));
    scheme.Menu = ColorFromInteger(ReadColorOption(QStringLiteral("menucolor"), QStringLiteral("65535")));
    // All four colours are read before this test, but a style of 0 leaves the form exactly as
    // designed.
    if (style == 0)
        return;
    SetColor(form, scheme.Back);
    // findChildren searches recursively, so controls nested in panels are reached too. The form
    // itself was painted just above.
    const QList<QWidget *> controls = form->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // The key is the class name of the object's own class. A subclass with a class name of its
        // own does not match its base class's row.
        const auto row = Rows().constFind(QString::fromLatin1(control->metaObject()->className()).toUpper());
        if (row != Rows().constEnd())
            (*row)(control, scheme);
    }
    form->update();
}
