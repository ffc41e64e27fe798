#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/). Run from anywhere;
the seeds are committed, so this is needed only to change them."""
import os
import struct

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'corpus')
repo = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')

STRING, INTEGER, FLOAT, BOOLEAN, DATETIME = range(5)


def packet(fields, rows):
    out = b'HVPK' + struct.pack('<HH', 1, len(fields))
    for name, kind, width in fields:
        n = name.encode()
        out += struct.pack('<H', len(n)) + n + struct.pack('<BI', kind, width)
    out += struct.pack('<I', len(rows))
    for row in rows:
        for (name, kind, width), value in zip(fields, row):
            if value is None:
                out += b'\0'
                continue
            out += b'\1'
            if kind == STRING:
                v = value.encode()
                out += struct.pack('<I', len(v)) + v
            elif kind == INTEGER or kind == DATETIME:
                out += struct.pack('<q', value)
            elif kind == FLOAT:
                out += struct.pack('<d', value)
            else:
                out += struct.pack('<B', 1 if value else 0)
    return out


HEADER = [('f_djh', STRING, 15), ('f_dnxh', INTEGER, 0), ('f_zdrq', STRING, 10), ('f_zdrbm', STRING, 8),
          ('f_zdrmc', STRING, 12), ('f_bmbm', STRING, 12), ('f_csbm', STRING, 12), ('f_bz', STRING, 50)]
PAYMENT = HEADER + [('f_zffsbm', STRING, 12), ('f_zfje', FLOAT, 0), ('f_zph', STRING, 12)]
ITEM = HEADER + [('f_sfxmbm', STRING, 12), ('f_sfje', FLOAT, 0), ('f_ddh', STRING, 20), ('f_sfxmbz', STRING, 255)]


def head(line, remark='预付定金'):
    return ['0000000001', line, '20050315', '0001', '张伟', '01', '2101001', remark]


payments = packet(PAYMENT, [head(0) + ['01', 300.0, ''], head(1) + ['03', 200.5, 'ZP0012']])
items = packet(ITEM, [head(0) + ['0001', 400.0, 'DD0001', ''], head(1) + ['0002', 100.5, '', '尾款']])
one_payment = packet(PAYMENT, [head(0, '') + ['01', 10.0, '']])
one_item = packet(ITEM, [head(0, '') + ['0001', 10.0, '', '']])
every_type = packet([('s', STRING, 4), ('i', INTEGER, 0), ('f', FLOAT, 0), ('b', BOOLEAN, 0), ('d', DATETIME, 0)],
                    [['汉字ab', -5, 1.25, True, 1110844800000], [None, None, None, None, None],
                     ['12.50', 9007199254740993, -0.0, False, -1]])
departments = packet([('f_bmbm', STRING, 12), ('f_bmmc', STRING, 30)], [['01', '百货一部'], ['02', '百货二部']])


def write(target, name, data):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


write('data_packet', 'payments', payments)
write('data_packet', 'items', items)
write('data_packet', 'every-type', every_type)
write('data_packet', 'departments', departments)
write('data_packet', 'no-fields', packet([], []))

write('bill_packets', 'two-lines-each', struct.pack('<H', len(payments)) + payments + items)
write('bill_packets', 'one-line-each', struct.pack('<H', len(one_payment)) + one_payment + one_item)

with open(os.path.join(repo, 'src', 'mis', 'templates', 'advance_receipt.hrt'), 'rb') as f:
    template = f.read()
small = ('HalvernReport 1\n'
         'Page Paper=Custom Size=120.5,80 Orientation=Landscape Margins=5,5,5,5\n'
         'Band Kind=ReportTitle Height=12\n'
         '  Text Rect=0,0,100,10 Font="黑体" Size=14 Bold=1 Frame=LTRB Align=Center VAlign=Middle Text="标题 \\"引号\\"\\n第二行"\n'
         'Band Kind=MasterData Height=6 DataSet=Cdsprint\n'
         '  Text Rect=0,0,30,6 Wrap=1 Stretch=1 Format="####0.00" Text="[Cdsprint.\\"f_Sfje\\"]"\n'
         '  Line Rect=0,6,100,0 LineWidth=0.3\n'
         '  Rect Rect=0,0,100,6\n'
         'Band Kind=PageFooter Height=8\n'
         '  Text Rect=0,0,100,8 Align=Right Text="第[PAGE#]页 共[TotalPages#]页"\n')
write('report_template', 'advance-receipt', template)
write('report_template', 'small', small)

write('hex_stream', 'template', template.hex().upper() + '#')
write('hex_stream', 'lower-case', small.encode().hex() + '#')
write('hex_stream', 'broken-pair', '48616C7G6F#')
write('hex_stream', 'lone-digit', '4861A')

ini = ('[ColorOption]\r\nFormColor=16777215\r\nEditColor="12632256"\r\n\r\n'
       '[prepgathering]\r\nPrintTemplate=预收款单\r\nSplitterSize=220\r\n'
       '[FrmPregatheringInput]\r\nsgdInputys=1,0;2,80;3,120\r\n; comment=kept\r\n[Empty]\r\n')
write('ini_file', 'new-key', b'prepgathering\tSplitterSize\t300\n' + ini.encode('gbk'))
write('ini_file', 'new-section', b'gatheringBill1\tcolumns\t"f_djh,f_zdrq"\n' + ini.encode('gbk'))
write('ini_file', 'no-file', 'ColorOption\tFormColor\t255\n')
write('ini_file', 'no-final-line-break', b'Empty\tKey\t\xe5\x80\xbc\n[Empty]\r\nOther=1')

statements = [
    (0, "Select top 1000 f_csbm,f_csmc,f_zjf,f_mj,f_kzbz,f_lxr,f_dh,f_Cz,f_sh from tbcsda where (f_cslx='1') and  f_csmc Like '%华联%' order by f_csbm "),
    (1, "Select f_csbm,f_csmc from tbcsda where (f_cslx='1') and  f_zjf Like '%BJ%' order by f_csbm fetch first 1000 row only"),
    (2, "Select * from (Select f_csbm,f_csmc from tbcsda where (f_cslx='1') and  f_csmc Like '%it''s%' order by f_csbm ) where rownum<=1000"),
    (0, "Select IsNull(Max(f_djh),'0') f_djh From tb200503_Yskmxzb Where f_Zdrq = '20050315' And f_Trbz = '0' "),
    (0, "select distinct top (5) [isnull(x)], \"IsNull(y)\" from t where a = 'isnull(z)';"),
    (3, "select f_ddlb,zb.f_djh from tb000000_spddzb zb where zb.f_rhbm='2101001' Union All select 1"),
    (4, "Select top 1000 f_csbm from tbcsda where f_csmc Like '%华联%' and f_zjf like 'BJ%' order by f_csbm "),
    (6, "Select * from (Select IsNull(f_csmc,'') from tbcsda where f_csbm Like '21' || '%' ) where rownum<=1000"),
]
for i, (kind, sql) in enumerate(statements):
    write('statement_adapter', 'statement-%d' % i, bytes([kind]) + sql.encode())

write('gbk_codec', 'chinese', '预收款单 收款单录入 北京华联商贸有限公司'.encode('gbk'))
write('gbk_codec', 'mixed', b'\x10ABC' + '汉字'.encode('gbk') + b'\x81\x30\xff\x80\xa1')
write('gbk_codec', 'utf16', '预收\ud83d\ude00款'.encode('utf-16-le', 'surrogatepass') + b'\x00\xd8')
