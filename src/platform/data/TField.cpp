/*
 * Reads and writes one field of a dataset's current row through TDataSet's CurrentValue and
 * SetCurrentValue. The As accessors convert by the field's declared type, and a null reads as
 * empty text, 0 or false.
 */
#include "TField.h"

#include "EPlatformError.h"
#include "NumberText.h"
#include "TDataSet.h"

#include <QDateTime>

#include <cmath>

const TFieldDef &TField::Def() const
{
    return m_dataSet->FieldDef(m_index);
}

QVariant TField::Value() const
{
    return m_dataSet->CurrentValue(m_index);
}

bool TField::IsNull() const
{
    // Null means an invalid variant, the same test every accessor below uses.
    return !Value().isValid();
}

QString TField::AsString() const
{
    const QVariant value = Value();
    if (!value.isValid())
        return {};
    switch (Def().DataType) {
    case TFieldType::Float:
        return FloatToStr(value.toDouble());
    case TFieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return value.toString();
    }
}

qint64 TField::AsInteger() const
{
    const QVariant value = Value();
    if (!value.isValid())
        return 0;
    switch (Def().DataType) {
    case TFieldType::String:
        return StrToInt64(value.toString());
    case TFieldType::Float: {
        // A float beyond the integers (or not a number) has no integer value to round to.
        const double number = value.toDouble();
        // The bounds are -2^63 and 2^63. The first is a valid qint64, but 2^63 itself is not. So
        // 1e19 raises EConvertError, while 2.5 rounds through qRound64 to 3.
        if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(FloatToStr(number)));
        return qRound64(number);
    }
    default:
        return value.toLongLong();
    }
}

double TField::AsFloat() const
{
    const QVariant value = Value();
    if (!value.isValid())
        return 0;
    if (Def().DataType == TFieldType::String)
        return StrToFloat(value.toString());
    return value.toDouble();
}

bool TField::AsBoolean() const
{
    const QVariant value = Value();
    if (!value.isValid())
        return false;
    if (Def().DataType == TFieldType::String) {
        const QString text = value.toString();
        // Only the first character counts. "yes" and "1x" read true, while "no" and the empty text
        // read false.
        return !text.isEmpty() && QStringLiteral("YyTt1").contains(text.at(0));
    }
    return value.toBool();
}

QString TField::DisplayText() const
{
    // The display format applies only to a non-null Float field; everything else shows as
    // AsString.
    if (Def().DataType == TFieldType::Float && !Def().DisplayFormat.isEmpty() && !IsNull())
        return FormatFloat(Def().DisplayFormat, AsFloat());
    return AsString();
}

void TField::SetValue(const QVariant &value) const
{
    m_dataSet->SetCurrentValue(m_index, value);
}
