/*
 * Builds an in-memory dataset shaped like the detail query's result without a host. Sixteen field
 * definitions carry label, type, size, tag and visibility, with a two-decimal display format on
 * the float field. Five fixed rows then fill only some fields, the rest staying null, and EndLoad
 * is called when loading is done.
 */
#include "QueryFields.h"

TDataSet DetailQueryRows()
{
    struct TField {
        const char *Name;
        const char *Label;
        TFieldType Type;
        int Size;
        int Tag;
        bool Visible;
    };
    const TField fields[] = {
        {"f_Bmbm", "部门编码", TFieldType::String, 12, 1, true},
        {"f_Bmmc", "部门名称", TFieldType::String, 30, 4, true},
        {"f_Zdrq", "制单日期", TFieldType::String, 10, 1, true},
        {"f_Sfbz", "收付标志", TFieldType::String, 5, 1, true},
        {"f_Csbm", "客户编码", TFieldType::String, 12, 1, true},
        {"f_Csmc", "客户名称", TFieldType::String, 40, 5, true},
        {"f_Djh", "单据号", TFieldType::String, 10, 1, true},
        {"f_Zdrbm", "制单人编码", TFieldType::String, 8, 1, true},
        {"f_Zdrmc", "制单人名称", TFieldType::String, 10, 1, true},
        {"f_Bz", "备注", TFieldType::String, 255, 0, false},
        {"f_Dnxh", "单内序号", TFieldType::Integer, 0, 0, false},
        {"f_Zffsbm", "支付方式编码", TFieldType::String, 4, 2, true},
        {"f_Zffsmc", "支付方式名称", TFieldType::String, 30, 3, true},
        {"f_Zph", "支票号", TFieldType::String, 30, 2, true},
        {"f_Zfje", "含税金额", TFieldType::Float, 0, 2, true},
        {"f_trbz", "确认标志", TFieldType::String, 2, 0, true},
    };
    TDataSet ds;
    for (const TField &f : fields) {
        // AddField returns a reference to the new definition, which the following lines fill in.
        TFieldDef &def = ds.AddField(QString::fromUtf8(f.Name), f.Type, f.Size);
        def.DisplayLabel = QString::fromUtf8(f.Label);
        def.Tag = f.Tag;
        def.Visible = f.Visible;
        // Only the float field, f_Zfje, gets a display format.
        if (f.Type == TFieldType::Float)
            def.DisplayFormat = QStringLiteral("####0.00");
    }
    // Department, date, customer name, bill number, amount, confirmation.
    const struct {
        const char *Bmbm, *Zdrq, *Csmc, *Djh;
        double Zfje;
        const char *Trbz;
    } rows[] = {
        {"01", "20031120", "华联超市", "0000000001", 100.0, "否"},
        {"01", "20031121", "O'Brien", "0000000002", 250.5, "是"},
        {"02", "20031120", "华联超市", "0000000003", 120.0, "否"},
        {"0101", "20031122", "联华", "0000000013", 99.0, "是"},
        {"05", "20031121", "华润", "0000000005", 300.0, "是"},
    };
    // Reserves room for exactly the five rows below.
    ds.Reserve(5);
    for (const auto &r : rows) {
        // Slots follow field order: 0 department code, 1 department name, 2 date, 3 f_Sfbz, 5
        // customer name, 6 bill number, 10 f_Dnxh, 14 amount, 15 confirmation; every other slot
        // stays a null QVariant.
        QVariant values[16];
        values[0] = QString::fromUtf8(r.Bmbm);
        // The department name is made from its code, so "01" gives "部门01" and "0101" gives
        // "部门0101".
        values[1] = QStringLiteral("部门") + QString::fromUtf8(r.Bmbm);
        values[2] = QString::fromUtf8(r.Zdrq);
        values[3] = QStringLiteral("0");
        values[5] = QString::fromUtf8(r.Csmc);
        values[6] = QString::fromUtf8(r.Djh);
        values[10] = 1;
        values[14] = r.Zfje;
        values[15] = QString::fromUtf8(r.Trbz);
        ds.AppendRecord(values, 16);
    }
    // Called once, after the last row has been appended.
    ds.EndLoad();
    return ds;
}
