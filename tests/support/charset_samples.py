# Writes the table of sample texts in their character sets as C++ byte literals
# (CharsetSamples.h, then formatted with clang-format).
def lit(b):
    out='"'
    prevhex=False
    for c in b:
        ch=chr(c)
        if 32<=c<127 and ch not in '"\\?':
            if prevhex and ch in '0123456789abcdefABCDEF':
                out+='""'
            out+=ch; prevhex=False
        elif c==10:
            out+='\\n'; prevhex=False
        else:
            out+='\\x%02x'%c; prevhex=True
    return out+'"'
jp=[("山田","太郎"),("佐藤","花子")]
cases = [
 ("Windows-1252, Irish and Italian names", "cp1252", "email;surname;name\nsio@x.ie;O’Brien;Siobhán\nnic@x.it;D’Angelo;Niccolò\n"),
 ("Windows-1252, quotes, dashes and euro", "cp1252", "zoe@x.fr;“Dún Laoghaire” – €10;Perché è così\n"),
 ("Windows-1250, Polish", "cp1250", "pawel@x.pl;Wiśniewski;Paweł;Łódź, ulica Żółkiewskiego\n"),
 ("Windows-1251, Russian", "cp1251", "ivan@x.ru;Иванов;Иван;Москва, улица Тверская\n"),
 ("Windows-1253, Greek", "cp1253", "anna@x.gr;Παπαδοπούλου;Άννα;Αθήνα, οδός Ερμού\n"),
 ("Windows-1254, Turkish", "cp1254", "ayse@x.tr;Yılmaz;Ayşe;İstanbul, Şişli, € 10\n"),
 ("Windows-1257, Lithuanian", "cp1257", "jonas@x.lt;Kazlauskas;Jonas;Šiauliai, Žalgirio gatvė „Vilnius“\n"),
 ("ISO-8859-2, Slovak and Czech", "iso8859_2", "jana@x.sk;Nováková;Jana;Najväčšia záhrada v Bratislave je Štefanova, oranžová a zelená\npetr@x.cz;Dvořák;Petr;Příliš žluťoučký kůň úpěl ďábelské ódy\n"),
 ("ISO-8859-2, Polish", "iso8859_2", "ola@x.pl;Wiśniewska;Ola;Urodziła się we wrześniu w Łodzi, mieszka w Świnoujściu przy ulicy Źródlanej\n"),
 ("ISO-8859-5, Russian", "iso8859_5", "ivan@x.ru;Иванов;Иван;Москва, улица Тверская\n"),
 ("ISO-8859-7, Greek", "iso8859_7", "anna@x.gr;Παπαδοπούλου;Άννα;Αθήνα, οδός Ερμού\n"),
 ("ISO-8859-9, Turkish", "iso8859_9", "ayse@x.tr;Yılmaz;Ayşe;İstanbul, Şişli Çarşısı\n"),
 ("ISO-8859-13, Estonian", "iso8859_13", "mari@x.ee;Tamm;Mari;„Pärnu maantee” Tõnu Žukov\n"),
 ("KOI8-R, Russian", "koi8_r", "ivan@x.ru;Иванов;Иван;Москва, улица Тверская\n"),
 ("DOS 850, French", "cp850", "email;nom;ville\nmarc@x.fr;Lefèvre;Orléans\nlea@x.fr;Bélanger;Besançon\nluc@x.fr;Müller;Genève\n"),
 ("DOS 852, Czech", "cp852", "jan@x.cz;Dvořák;Jan;Plzeň, Žižkova ulice, Příbram, Čeněk Šťastný, Kuřim\n"),
 ("DOS 866, Russian", "cp866", "petr@x.ru;Петров;Пётр;Санкт-Петербург, Невский проспект\n"),
 ("DOS 855, Russian", "cp855", "olga@x.ru;Смирнова;Ольга;Новосибирск, Красный проспект\n"),
 ("Mac Roman, French", "mac_roman", "email;prénom;nom;ville\nhelene@x.fr;Hélène;Lefèvre;Orléans\nfrancois@x.fr;François;Bézier;Besançon\nchloe@x.fr;Chloé;Müller;Genève, à la fenêtre\n"),
 ("Shift_JIS", "shift_jis", "taro@x.jp;山田;太郎;東京都新宿区\nhanako@x.jp;佐藤;花子;大阪府大阪市\n"),
 ("Shift_JIS, two rows of names", "shift_jis", "".join(f"u{i}@x.jp;{a};{b}\n" for i,(a,b) in enumerate(jp))),
 ("EUC-JP", "euc_jp", "taro@x.jp;山田;太郎;東京都新宿区\nhanako@x.jp;佐藤;花子;大阪府大阪市\n"),
 ("EUC-JP, two rows of names", "euc_jp", "".join(f"u{i}@x.jp;{a};{b}\n" for i,(a,b) in enumerate(jp))),
 ("GBK", "gbk", "ming@x.cn;王;小明;北京市海淀区中关村\n"),
 ("EUC-KR", "euc_kr", "minjun@x.kr;김;민준;서울특별시 강남구\n"),
 ("EUC-KR, one name", "euc_kr", "minjun@x.kr;김;민준\n"),
 ("Big5", "big5", "dawen@x.tw;陳;大文;臺北市信義區\n"),
 ("ISO-2022-JP", "iso2022_jp", "taro@x.jp;山田;太郎;東京都新宿区\n"),
 ("ISO-2022-KR", "iso2022_kr", "minjun@x.kr;김;민준;서울특별시 강남구\n"),
 ("UTF-16LE without a mark", "utf-16-le", "zoe@x.fr;Zoé;Крылова;東京\n"),
 ("UTF-16BE without a mark", "utf-16-be", "zoe@x.fr;Zoé;Крылова;東京\n"),
 ("UTF-16 with a mark", "utf-16", "zoe@x.fr;Zoé;Крылова;東京\n"),
 ("UTF-8", "utf-8", "zoe@x.fr;Zoé;Крылова;東京\n"),
]
labels={'cp1252':'windows-1252','cp1250':'windows-1250','cp1251':'windows-1251','cp1253':'windows-1253',
 'cp1254':'windows-1254','cp1257':'windows-1257','iso8859_2':'iso-8859-2','iso8859_5':'iso-8859-5',
 'iso8859_7':'iso-8859-7','iso8859_9':'iso-8859-9','iso8859_13':'iso-8859-13','koi8_r':'koi8-r','cp850':'ibm850',
 'cp852':'ibm852','cp866':'ibm866','cp855':'ibm855','mac_roman':'macintosh','shift_jis':'shift_jis','euc_jp':'euc-jp',
 'gbk':'gbk','euc_kr':'euc-kr','big5':'big5','iso2022_jp':'iso-2022-jp','iso2022_kr':'iso-2022-kr',
 'utf-16-le':'utf-16le','utf-16-be':'utf-16be','utf-16':'utf-16','utf-8':'utf-8'}
out=['#pragma once','','// Generated with Python\'s codecs: a line or two of real text in each character set a',
     '// file may come in, and the text it was written from.','',
     '#include <QByteArray>','#include <QString>','','#include <array>','',
     'namespace charsetsamples {','','struct Sample','{','    const char* name;','    // The label a page in the set declares.','    const char* label;','    QByteArray bytes;','    // The people of its lines as the cards of an address book, in the same set.','    QByteArray book;','    QString text;','};','',
     f'inline const std::array<Sample, {len(cases)}>& samples()','{','    static const std::array<Sample, %d> all{{' % len(cases)]
for name,codec,text in cases:
    b=text.encode(codec)
    assert b.decode(codec)==text
    # The same people as an address book's cards, in the same set.
    cards=''
    for line in text.split('\n'):
        fields=line.split(';')
        if len(fields) >= 3 and '@' in fields[0]:
            note = f'NOTE:{", ".join(fields[3:])}\r\n' if len(fields) > 3 else ''
            cards += f'BEGIN:VCARD\r\nVERSION:3.0\r\nN:{fields[1]};{fields[2]}\r\nEMAIL:{fields[0]}\r\n{note}END:VCARD\r\n'
    book=cards.encode(codec)
    assert book.decode(codec)==cards
    out.append(f'        {{"{name}", "{labels[codec]}", QByteArray({lit(b)}, {len(b)}),')
    out.append(f'         QByteArray({lit(book)}, {len(book)}),')
    t=text.replace('\\','\\\\').replace('"','\\"').replace('\n','\\n')
    out.append(f'         QString::fromUtf8("{t}")}},')
out+=['    }};','    return all;','}','','} // namespace charsetsamples','']
open(__import__('os').path.join(__import__('os').path.dirname(__file__), 'CharsetSamples.h'), 'w').write('\n'.join(out))
