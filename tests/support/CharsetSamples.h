#pragma once

// Generated with Python's codecs: a line or two of real text in each character set a
// file may come in, and the text it was written from.

#include <QByteArray>
#include <QString>

#include <array>

namespace charsetsamples {

struct Sample
{
    const char* name;
    // The label a page in the set declares.
    const char* label;
    QByteArray bytes;
    // The people of its lines as the cards of an address book, in the same set.
    QByteArray book;
    QString text;
};

inline const std::array<Sample, 33>& samples()
{
    static const std::array<Sample, 33> all{{
        {"Windows-1252, Irish and Italian names", "windows-1252",
         QByteArray("email;surname;name\nsio@x.ie;O\x92"
                    "Brien;Siobh\xe1n\nnic@x.it;D\x92"
                    "Angelo;Niccol\xf2\n",
                    70),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:O\x92"
                    "Brien;Siobh\xe1n\x0d\nEMAIL:sio@x.ie\x0d\nEND:VCARD\x0d\nBEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:D\x92"
                    "Angelo;Niccol\xf2\x0d\nEMAIL:nic@x.it\x0d\nEND:VCARD\x0d\n",
                    145),
         QString::fromUtf8("email;surname;name\nsio@x.ie;O’Brien;Siobhán\nnic@x.it;D’Angelo;Niccolò\n")},
        {"Windows-1252, quotes, dashes and euro", "windows-1252",
         QByteArray("zoe@x.fr;\x93"
                    "D\xfan Laoghaire\x94 \x96 \x80"
                    "10;Perch\xe9 \xe8 cos\xec\n",
                    45),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\x93"
                    "D\xfan Laoghaire\x94 \x96 \x80"
                    "10;Perch\xe9 \xe8 cos\xec\x0d\nEMAIL:zoe@x.fr\x0d\nEND:VCARD\x0d\n",
                    92),
         QString::fromUtf8("zoe@x.fr;“Dún Laoghaire” – €10;Perché è così\n")},
        {"Windows-1250, Polish", "windows-1250",
         QByteArray("pawel@x.pl;Wi\x9cniewski;Pawe\xb3;\xa3\xf3"
                    "d\x9f, ulica \xaf\xf3\xb3kiewskiego\n",
                    54),
         QByteArray(
             "BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Wi\x9cniewski;Pawe\xb3\x0d\nEMAIL:pawel@x.pl\x0d\nNOTE:\xa3\xf3"
             "d\x9f, ulica \xaf\xf3\xb3kiewskiego\x0d\nEND:VCARD\x0d\n",
             107),
         QString::fromUtf8("pawel@x.pl;Wiśniewski;Paweł;Łódź, ulica Żółkiewskiego\n")},
        {"Windows-1251, Russian", "windows-1251",
         QByteArray("ivan@x.ru;\xc8\xe2\xe0\xed\xee\xe2;\xc8\xe2\xe0\xed;\xcc\xee\xf1\xea\xe2\xe0, "
                    "\xf3\xeb\xe8\xf6\xe0 \xd2\xe2\xe5\xf0\xf1\xea\xe0\xff\n",
                    45),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xc8\xe2\xe0\xed\xee\xe2;\xc8\xe2\xe0\xed\x0d\nEMAIL:ivan@x."
                    "ru\x0d\nNOTE:\xcc\xee\xf1\xea\xe2\xe0, \xf3\xeb\xe8\xf6\xe0 "
                    "\xd2\xe2\xe5\xf0\xf1\xea\xe0\xff\x0d\nEND:VCARD\x0d\n",
                    98),
         QString::fromUtf8("ivan@x.ru;Иванов;Иван;Москва, улица Тверская\n")},
        {"Windows-1253, Greek", "windows-1253",
         QByteArray("anna@x.gr;\xd0\xe1\xf0\xe1\xe4\xef\xf0\xef\xfd\xeb\xef\xf5;\xa2\xed\xed\xe1;\xc1\xe8\xde\xed\xe1, "
                    "\xef\xe4\xfc\xf2 \xc5\xf1\xec\xef\xfd\n",
                    46),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xd0\xe1\xf0\xe1\xe4\xef\xf0\xef\xfd\xeb\xef\xf5;"
                    "\xa2\xed\xed\xe1\x0d\nEMAIL:anna@x.gr\x0d\nNOTE:\xc1\xe8\xde\xed\xe1, \xef\xe4\xfc\xf2 "
                    "\xc5\xf1\xec\xef\xfd\x0d\nEND:VCARD\x0d\n",
                    99),
         QString::fromUtf8("anna@x.gr;Παπαδοπούλου;Άννα;Αθήνα, οδός Ερμού\n")},
        {"Windows-1254, Turkish", "windows-1254",
         QByteArray("ayse@x.tr;Y\xfdlmaz;Ay\xfe"
                    "e;\xddstanbul, \xdei\xfeli, \x80 10\n",
                    44),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Y\xfdlmaz;Ay\xfe"
                    "e\x0d\nEMAIL:ayse@x.tr\x0d\nNOTE:\xddstanbul, \xdei\xfeli, \x80 10\x0d\nEND:VCARD\x0d\n",
                    97),
         QString::fromUtf8("ayse@x.tr;Yılmaz;Ayşe;İstanbul, Şişli, € 10\n")},
        {"Windows-1257, Lithuanian", "windows-1257",
         QByteArray("jonas@x.lt;Kazlauskas;Jonas;\xd0iauliai, \xde"
                    "algirio gatv\xeb \x84Vilnius\x93\n",
                    63),
         QByteArray(
             "BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Kazlauskas;Jonas\x0d\nEMAIL:jonas@x.lt\x0d\nNOTE:\xd0iauliai, \xde"
             "algirio gatv\xeb \x84Vilnius\x93\x0d\nEND:VCARD\x0d\n",
             116),
         QString::fromUtf8("jonas@x.lt;Kazlauskas;Jonas;Šiauliai, Žalgirio gatvė „Vilnius“\n")},
        {"ISO-8859-2, Slovak and Czech", "iso-8859-2",
         QByteArray("jana@x.sk;Nov\xe1kov\xe1;Jana;Najv\xe4\xe8\xb9ia z\xe1hrada v Bratislave je \xa9tefanova, "
                    "oran\xbeov\xe1 a zelen\xe1\npetr@x.cz;Dvo\xf8\xe1k;Petr;P\xf8\xedli\xb9 \xbelu\xbbou\xe8k\xfd "
                    "k\xf9\xf2 \xfap\xecl \xef\xe1"
                    "belsk\xe9 \xf3"
                    "dy\n",
                    148),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Nov\xe1kov\xe1;Jana\x0d\nEMAIL:jana@x.sk\x0d\nNOTE:"
                    "Najv\xe4\xe8\xb9ia z\xe1hrada v Bratislave je \xa9tefanova, oran\xbeov\xe1 a "
                    "zelen\xe1\x0d\nEND:VCARD\x0d\nBEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Dvo\xf8\xe1k;Petr\x0d\nEMAIL:"
                    "petr@x.cz\x0d\nNOTE:P\xf8\xedli\xb9 \xbelu\xbbou\xe8k\xfd k\xf9\xf2 \xfap\xecl \xef\xe1"
                    "belsk\xe9 \xf3"
                    "dy\x0d\nEND:VCARD\x0d\n",
                    254),
         QString::fromUtf8("jana@x.sk;Nováková;Jana;Najväčšia záhrada v Bratislave je Štefanova, oranžová a "
                           "zelená\npetr@x.cz;Dvořák;Petr;Příliš žluťoučký kůň úpěl ďábelské ódy\n")},
        {"ISO-8859-2, Polish", "iso-8859-2",
         QByteArray("ola@x.pl;Wi\xb6niewska;Ola;Urodzi\xb3"
                    "a si\xea we wrze\xb6niu w \xa3odzi, mieszka w \xa6winouj\xb6"
                    "ciu przy ulicy \xacr\xf3"
                    "dlanej\n",
                    101),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Wi\xb6niewska;Ola\x0d\nEMAIL:ola@x.pl\x0d\nNOTE:Urodzi\xb3"
                    "a si\xea we wrze\xb6niu w \xa3odzi, mieszka w \xa6winouj\xb6"
                    "ciu przy ulicy \xacr\xf3"
                    "dlanej\x0d\nEND:VCARD\x0d\n",
                    154),
         QString::fromUtf8(
             "ola@x.pl;Wiśniewska;Ola;Urodziła się we wrześniu w Łodzi, mieszka w Świnoujściu przy ulicy Źródlanej\n")},
        {"ISO-8859-5, Russian", "iso-8859-5",
         QByteArray("ivan@x.ru;\xb8\xd2\xd0\xdd\xde\xd2;\xb8\xd2\xd0\xdd;\xbc\xde\xe1\xda\xd2\xd0, "
                    "\xe3\xdb\xd8\xe6\xd0 \xc2\xd2\xd5\xe0\xe1\xda\xd0\xef\n",
                    45),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xb8\xd2\xd0\xdd\xde\xd2;\xb8\xd2\xd0\xdd\x0d\nEMAIL:ivan@x."
                    "ru\x0d\nNOTE:\xbc\xde\xe1\xda\xd2\xd0, \xe3\xdb\xd8\xe6\xd0 "
                    "\xc2\xd2\xd5\xe0\xe1\xda\xd0\xef\x0d\nEND:VCARD\x0d\n",
                    98),
         QString::fromUtf8("ivan@x.ru;Иванов;Иван;Москва, улица Тверская\n")},
        {"ISO-8859-7, Greek", "iso-8859-7",
         QByteArray("anna@x.gr;\xd0\xe1\xf0\xe1\xe4\xef\xf0\xef\xfd\xeb\xef\xf5;\xb6\xed\xed\xe1;\xc1\xe8\xde\xed\xe1, "
                    "\xef\xe4\xfc\xf2 \xc5\xf1\xec\xef\xfd\n",
                    46),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xd0\xe1\xf0\xe1\xe4\xef\xf0\xef\xfd\xeb\xef\xf5;"
                    "\xb6\xed\xed\xe1\x0d\nEMAIL:anna@x.gr\x0d\nNOTE:\xc1\xe8\xde\xed\xe1, \xef\xe4\xfc\xf2 "
                    "\xc5\xf1\xec\xef\xfd\x0d\nEND:VCARD\x0d\n",
                    99),
         QString::fromUtf8("anna@x.gr;Παπαδοπούλου;Άννα;Αθήνα, οδός Ερμού\n")},
        {"ISO-8859-9, Turkish", "iso-8859-9",
         QByteArray("ayse@x.tr;Y\xfdlmaz;Ay\xfe"
                    "e;\xddstanbul, \xdei\xfeli \xc7"
                    "ar\xfe\xfds\xfd\n",
                    46),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Y\xfdlmaz;Ay\xfe"
                    "e\x0d\nEMAIL:ayse@x.tr\x0d\nNOTE:\xddstanbul, \xdei\xfeli \xc7"
                    "ar\xfe\xfds\xfd\x0d\nEND:VCARD\x0d\n",
                    99),
         QString::fromUtf8("ayse@x.tr;Yılmaz;Ayşe;İstanbul, Şişli Çarşısı\n")},
        {"ISO-8859-13, Estonian", "iso-8859-13",
         QByteArray("mari@x.ee;Tamm;Mari;\xa5P\xe4rnu maantee\xa1 T\xf5nu \xdeukov\n", 47),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Tamm;Mari\x0d\nEMAIL:mari@x.ee\x0d\nNOTE:\xa5P\xe4rnu "
                    "maantee\xa1 T\xf5nu \xdeukov\x0d\nEND:VCARD\x0d\n",
                    100),
         QString::fromUtf8("mari@x.ee;Tamm;Mari;„Pärnu maantee” Tõnu Žukov\n")},
        {"KOI8-R, Russian", "koi8-r",
         QByteArray("ivan@x.ru;\xe9\xd7\xc1\xce\xcf\xd7;\xe9\xd7\xc1\xce;\xed\xcf\xd3\xcb\xd7\xc1, "
                    "\xd5\xcc\xc9\xc3\xc1 \xf4\xd7\xc5\xd2\xd3\xcb\xc1\xd1\n",
                    45),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xe9\xd7\xc1\xce\xcf\xd7;\xe9\xd7\xc1\xce\x0d\nEMAIL:ivan@x."
                    "ru\x0d\nNOTE:\xed\xcf\xd3\xcb\xd7\xc1, \xd5\xcc\xc9\xc3\xc1 "
                    "\xf4\xd7\xc5\xd2\xd3\xcb\xc1\xd1\x0d\nEND:VCARD\x0d\n",
                    98),
         QString::fromUtf8("ivan@x.ru;Иванов;Иван;Москва, улица Тверская\n")},
        {"DOS 850, French", "ibm850",
         QByteArray("email;nom;ville\nmarc@x.fr;Lef\x8avre;Orl\x82"
                    "ans\nlea@x.fr;B\x82langer;Besan\x87on\nluc@x.fr;M\x81ller;Gen\x8ave\n",
                    92),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Lef\x8avre;Orl\x82"
                    "ans\x0d\nEMAIL:marc@x.fr\x0d\nEND:VCARD\x0d\nBEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:B\x82langer;"
                    "Besan\x87on\x0d\nEMAIL:lea@x.fr\x0d\nEND:VCARD\x0d\nBEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:M\x81ller;"
                    "Gen\x8ave\x0d\nEMAIL:luc@x.fr\x0d\nEND:VCARD\x0d\n",
                    217),
         QString::fromUtf8(
             "email;nom;ville\nmarc@x.fr;Lefèvre;Orléans\nlea@x.fr;Bélanger;Besançon\nluc@x.fr;Müller;Genève\n")},
        {"DOS 852, Czech", "ibm852",
         QByteArray("jan@x.cz;Dvo\xfd\xa0k;Jan;Plze\xe5, \xa6i\xa7kova ulice, P\xfd\xa1"
                    "bram, \xac"
                    "en\xd8k \xe6\x9c"
                    "astn\xec, Ku\xfdim\n",
                    72),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Dvo\xfd\xa0k;Jan\x0d\nEMAIL:jan@x.cz\x0d\nNOTE:Plze\xe5, "
                    "\xa6i\xa7kova ulice, P\xfd\xa1"
                    "bram, \xac"
                    "en\xd8k \xe6\x9c"
                    "astn\xec, Ku\xfdim\x0d\nEND:VCARD\x0d\n",
                    125),
         QString::fromUtf8("jan@x.cz;Dvořák;Jan;Plzeň, Žižkova ulice, Příbram, Čeněk Šťastný, Kuřim\n")},
        {"DOS 866, Russian", "ibm866",
         QByteArray(
             "petr@x.ru;\x8f\xa5\xe2\xe0\xae\xa2;\x8f\xf1\xe2\xe0;\x91\xa0\xad\xaa\xe2-"
             "\x8f\xa5\xe2\xa5\xe0\xa1\xe3\xe0\xa3, \x8d\xa5\xa2\xe1\xaa\xa8\xa9 \xaf\xe0\xae\xe1\xaf\xa5\xaa\xe2\n",
             56),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\x8f\xa5\xe2\xe0\xae\xa2;\x8f\xf1\xe2\xe0\x0d\nEMAIL:petr@x."
                    "ru\x0d\nNOTE:\x91\xa0\xad\xaa\xe2-\x8f\xa5\xe2\xa5\xe0\xa1\xe3\xe0\xa3, "
                    "\x8d\xa5\xa2\xe1\xaa\xa8\xa9 \xaf\xe0\xae\xe1\xaf\xa5\xaa\xe2\x0d\nEND:VCARD\x0d\n",
                    109),
         QString::fromUtf8("petr@x.ru;Петров;Пётр;Санкт-Петербург, Невский проспект\n")},
        {"DOS 855, Russian", "ibm855",
         QByteArray("olga@x.ru;\xe4\xd2\xb7\xe1\xd4\xd6\xeb\xa0;\xd7\xd0\xed\xac\xa0;"
                    "\xd5\xd6\xeb\xd6\xe3\xb7\xa2\xb7\xe1\xe3\xc6, \xc7\xe1\xa0\xe3\xd4\xf1\xbd "
                    "\xd8\xe1\xd6\xe3\xd8\xa8\xc6\xe5\n",
                    55),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xe4\xd2\xb7\xe1\xd4\xd6\xeb\xa0;"
                    "\xd7\xd0\xed\xac\xa0\x0d\nEMAIL:olga@x.ru\x0d\nNOTE:\xd5\xd6\xeb\xd6\xe3\xb7\xa2\xb7\xe1\xe3\xc6, "
                    "\xc7\xe1\xa0\xe3\xd4\xf1\xbd \xd8\xe1\xd6\xe3\xd8\xa8\xc6\xe5\x0d\nEND:VCARD\x0d\n",
                    108),
         QString::fromUtf8("olga@x.ru;Смирнова;Ольга;Новосибирск, Красный проспект\n")},
        {"Mac Roman, French", "macintosh",
         QByteArray("email;pr\x8enom;nom;ville\nhelene@x.fr;H\x8el\x8fne;Lef\x8fvre;Orl\x8e"
                    "ans\nfrancois@x.fr;Fran\x8dois;B\x8ezier;Besan\x8don\nchloe@x.fr;Chlo\x8e;M\x9fller;Gen\x8fve, "
                    "\x88 la fen\x90tre\n",
                    142),
         QByteArray(
             "BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:H\x8el\x8fne;Lef\x8fvre\x0d\nEMAIL:helene@x.fr\x0d\nNOTE:Orl\x8e"
             "ans\x0d\nEND:VCARD\x0d\nBEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Fran\x8dois;B\x8ezier\x0d\nEMAIL:francois@x."
             "fr\x0d\nNOTE:Besan\x8don\x0d\nEND:VCARD\x0d\nBEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Chlo\x8e;"
             "M\x9fller\x0d\nEMAIL:chloe@x.fr\x0d\nNOTE:Gen\x8fve, \x88 la fen\x90tre\x0d\nEND:VCARD\x0d\n",
             278),
         QString::fromUtf8("email;prénom;nom;ville\nhelene@x.fr;Hélène;Lefèvre;Orléans\nfrancois@x.fr;François;Bézier;"
                           "Besançon\nchloe@x.fr;Chloé;Müller;Genève, à la fenêtre\n")},
        {"Shift_JIS", "shift_jis",
         QByteArray("taro@x.jp;\x8eR\x93"
                    "c;\x91\xbe\x98Y;\x93\x8c\x8b\x9e\x93s\x90V\x8fh\x8b\xe6\nhanako@x.jp;\x8d\xb2\x93\xa1;"
                    "\x89\xd4\x8eq;\x91\xe5\x8d\xe3\x95{\x91\xe5\x8d\xe3\x8es\n",
                    68),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\x8eR\x93"
                    "c;\x91\xbe\x98Y\x0d\nEMAIL:taro@x.jp\x0d\nNOTE:\x93\x8c\x8b\x9e\x93s\x90V\x8fh\x8b\xe6\x0d\nEND:"
                    "VCARD\x0d\nBEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\x8d\xb2\x93\xa1;\x89\xd4\x8eq\x0d\nEMAIL:hanako@x."
                    "jp\x0d\nNOTE:\x91\xe5\x8d\xe3\x95{\x91\xe5\x8d\xe3\x8es\x0d\nEND:VCARD\x0d\n",
                    174),
         QString::fromUtf8("taro@x.jp;山田;太郎;東京都新宿区\nhanako@x.jp;佐藤;花子;大阪府大阪市\n")},
        {"Shift_JIS, two rows of names", "shift_jis",
         QByteArray("u0@x.jp;\x8eR\x93"
                    "c;\x91\xbe\x98Y\nu1@x.jp;\x8d\xb2\x93\xa1;\x89\xd4\x8eq\n",
                    36),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\x8eR\x93"
                    "c;\x91\xbe\x98Y\x0d\nEMAIL:u0@x.jp\x0d\nEND:VCARD\x0d\nBEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:"
                    "\x8d\xb2\x93\xa1;\x89\xd4\x8eq\x0d\nEMAIL:u1@x.jp\x0d\nEND:VCARD\x0d\n",
                    130),
         QString::fromUtf8("u0@x.jp;山田;太郎\nu1@x.jp;佐藤;花子\n")},
        {"EUC-JP", "euc-jp",
         QByteArray(
             "taro@x.jp;\xbb\xb3\xc5\xc4;\xc2\xc0\xcf\xba;\xc5\xec\xb5\xfe\xc5\xd4\xbf\xb7\xbd\xc9\xb6\xe8\nhanako@x."
             "jp;\xba\xb4\xc6\xa3;\xb2\xd6\xbb\xd2;\xc2\xe7\xba\xe5\xc9\xdc\xc2\xe7\xba\xe5\xbb\xd4\n",
             68),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xbb\xb3\xc5\xc4;\xc2\xc0\xcf\xba\x0d\nEMAIL:taro@x."
                    "jp\x0d\nNOTE:\xc5\xec\xb5\xfe\xc5\xd4\xbf\xb7\xbd\xc9\xb6\xe8\x0d\nEND:VCARD\x0d\nBEGIN:"
                    "VCARD\x0d\nVERSION:3.0\x0d\nN:\xba\xb4\xc6\xa3;\xb2\xd6\xbb\xd2\x0d\nEMAIL:hanako@x.jp\x0d\nNOTE:"
                    "\xc2\xe7\xba\xe5\xc9\xdc\xc2\xe7\xba\xe5\xbb\xd4\x0d\nEND:VCARD\x0d\n",
                    174),
         QString::fromUtf8("taro@x.jp;山田;太郎;東京都新宿区\nhanako@x.jp;佐藤;花子;大阪府大阪市\n")},
        {"EUC-JP, two rows of names", "euc-jp",
         QByteArray("u0@x.jp;\xbb\xb3\xc5\xc4;\xc2\xc0\xcf\xba\nu1@x.jp;\xba\xb4\xc6\xa3;\xb2\xd6\xbb\xd2\n", 36),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xbb\xb3\xc5\xc4;\xc2\xc0\xcf\xba\x0d\nEMAIL:u0@x.jp\x0d\nEND:"
                    "VCARD\x0d\nBEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xba\xb4\xc6\xa3;\xb2\xd6\xbb\xd2\x0d\nEMAIL:u1@x."
                    "jp\x0d\nEND:VCARD\x0d\n",
                    130),
         QString::fromUtf8("u0@x.jp;山田;太郎\nu1@x.jp;佐藤;花子\n")},
        {"GBK", "gbk",
         QByteArray("ming@x.cn;\xcd\xf5;\xd0\xa1\xc3\xf7;"
                    "\xb1\xb1\xbe\xa9\xca\xd0\xba\xa3\xb5\xed\xc7\xf8\xd6\xd0\xb9\xd8\xb4\xe5\n",
                    37),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xcd\xf5;\xd0\xa1\xc3\xf7\x0d\nEMAIL:ming@x.cn\x0d\nNOTE:"
                    "\xb1\xb1\xbe\xa9\xca\xd0\xba\xa3\xb5\xed\xc7\xf8\xd6\xd0\xb9\xd8\xb4\xe5\x0d\nEND:VCARD\x0d\n",
                    90),
         QString::fromUtf8("ming@x.cn;王;小明;北京市海淀区中关村\n")},
        {"EUC-KR", "euc-kr",
         QByteArray("minjun@x.kr;\xb1\xe8;\xb9\xce\xc1\xd8;\xbc\xad\xbf\xef\xc6\xaf\xba\xb0\xbd\xc3 "
                    "\xb0\xad\xb3\xb2\xb1\xb8\n",
                    38),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xb1\xe8;\xb9\xce\xc1\xd8\x0d\nEMAIL:minjun@x.kr\x0d\nNOTE:"
                    "\xbc\xad\xbf\xef\xc6\xaf\xba\xb0\xbd\xc3 \xb0\xad\xb3\xb2\xb1\xb8\x0d\nEND:VCARD\x0d\n",
                    91),
         QString::fromUtf8("minjun@x.kr;김;민준;서울특별시 강남구\n")},
        {"EUC-KR, one name", "euc-kr", QByteArray("minjun@x.kr;\xb1\xe8;\xb9\xce\xc1\xd8\n", 20),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xb1\xe8;\xb9\xce\xc1\xd8\x0d\nEMAIL:minjun@x.kr\x0d\nEND:"
                    "VCARD\x0d\n",
                    67),
         QString::fromUtf8("minjun@x.kr;김;민준\n")},
        {"Big5", "big5", QByteArray("dawen@x.tw;\xb3\xaf;\xa4j\xa4\xe5;\xbbO\xa5_\xa5\xab\xabH\xb8q\xb0\xcf\n", 32),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\xb3\xaf;\xa4j\xa4\xe5\x0d\nEMAIL:dawen@x.tw\x0d\nNOTE:"
                    "\xbbO\xa5_\xa5\xab\xabH\xb8q\xb0\xcf\x0d\nEND:VCARD\x0d\n",
                    85),
         QString::fromUtf8("dawen@x.tw;陳;大文;臺北市信義區\n")},
        {"ISO-2022-JP", "iso-2022-jp",
         QByteArray("taro@x.jp;\x1b$B;3ED\x1b(B;\x1b$BB@O:\x1b(B;\x1b$BEl5~ET\x3f"
                    "7=I6h\x1b(B\n",
                    51),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\x1b$B;3ED\x1b(B;\x1b$BB@O:\x1b(B\x0d\nEMAIL:taro@x."
                    "jp\x0d\nNOTE:\x1b$BEl5~ET\x3f"
                    "7=I6h\x1b(B\x0d\nEND:VCARD\x0d\n",
                    104),
         QString::fromUtf8("taro@x.jp;山田;太郎;東京都新宿区\n")},
        {"ISO-2022-KR", "iso-2022-kr",
         QByteArray("minjun@x.kr;\x1b$)C\x0e"
                    "1h\x0f;\x0e"
                    "9NAX\x0f;\x0e<-\x3foF/:0=C\x0f \x0e"
                    "0-3218\x0f\n",
                    50),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:\x1b$)C\x0e"
                    "1h\x0f;\x0e"
                    "9NAX\x0f\x0d\nEMAIL:minjun@x.kr\x0d\nNOTE:\x0e<-\x3foF/:0=C\x0f \x0e"
                    "0-3218\x0f\x0d\nEND:VCARD\x0d\n",
                    103),
         QString::fromUtf8("minjun@x.kr;김;민준;서울특별시 강남구\n")},
        {"UTF-16LE without a mark", "utf-16le",
         QByteArray("z\x00o\x00"
                    "e\x00@\x00x\x00.\x00"
                    "f\x00r\x00;\x00Z\x00o\x00\xe9\x00;\x00\x1a\x04@\x04K\x04;\x04>\x04"
                    "2\x04"
                    "0\x04;\x00qg\xacN\n\x00",
                    48),
         QByteArray("B\x00"
                    "E\x00G\x00I\x00N\x00:\x00V\x00"
                    "C\x00"
                    "A\x00R\x00"
                    "D\x00\x0d\x00\n\x00V\x00"
                    "E\x00R\x00S\x00I\x00O\x00N\x00:\x00"
                    "3\x00.\x00"
                    "0\x00\x0d\x00\n\x00N\x00:\x00Z\x00o\x00\xe9\x00;\x00\x1a\x04@\x04K\x04;\x04>\x04"
                    "2\x04"
                    "0\x04\x0d\x00\n\x00"
                    "E\x00M\x00"
                    "A\x00I\x00L\x00:\x00z\x00o\x00"
                    "e\x00@\x00x\x00.\x00"
                    "f\x00r\x00\x0d\x00\n\x00N\x00O\x00T\x00"
                    "E\x00:\x00qg\xacN\x0d\x00\n\x00"
                    "E\x00N\x00"
                    "D\x00:\x00V\x00"
                    "C\x00"
                    "A\x00R\x00"
                    "D\x00\x0d\x00\n\x00",
                    154),
         QString::fromUtf8("zoe@x.fr;Zoé;Крылова;東京\n")},
        {"UTF-16BE without a mark", "utf-16be",
         QByteArray("\x00z\x00o\x00"
                    "e\x00@\x00x\x00.\x00"
                    "f\x00r\x00;\x00Z\x00o\x00\xe9\x00;\x04\x1a\x04@\x04K\x04;\x04>\x04"
                    "2\x04"
                    "0\x00;gqN\xac\x00\n",
                    48),
         QByteArray("\x00"
                    "B\x00"
                    "E\x00G\x00I\x00N\x00:\x00V\x00"
                    "C\x00"
                    "A\x00R\x00"
                    "D\x00\x0d\x00\n\x00V\x00"
                    "E\x00R\x00S\x00I\x00O\x00N\x00:\x00"
                    "3\x00.\x00"
                    "0\x00\x0d\x00\n\x00N\x00:\x00Z\x00o\x00\xe9\x00;\x04\x1a\x04@\x04K\x04;\x04>\x04"
                    "2\x04"
                    "0\x00\x0d\x00\n\x00"
                    "E\x00M\x00"
                    "A\x00I\x00L\x00:\x00z\x00o\x00"
                    "e\x00@\x00x\x00.\x00"
                    "f\x00r\x00\x0d\x00\n\x00N\x00O\x00T\x00"
                    "E\x00:gqN\xac\x00\x0d\x00\n\x00"
                    "E\x00N\x00"
                    "D\x00:\x00V\x00"
                    "C\x00"
                    "A\x00R\x00"
                    "D\x00\x0d\x00\n",
                    154),
         QString::fromUtf8("zoe@x.fr;Zoé;Крылова;東京\n")},
        {"UTF-16 with a mark", "utf-16",
         QByteArray("\xff\xfez\x00o\x00"
                    "e\x00@\x00x\x00.\x00"
                    "f\x00r\x00;\x00Z\x00o\x00\xe9\x00;\x00\x1a\x04@\x04K\x04;\x04>\x04"
                    "2\x04"
                    "0\x04;\x00qg\xacN\n\x00",
                    50),
         QByteArray("\xff\xfe"
                    "B\x00"
                    "E\x00G\x00I\x00N\x00:\x00V\x00"
                    "C\x00"
                    "A\x00R\x00"
                    "D\x00\x0d\x00\n\x00V\x00"
                    "E\x00R\x00S\x00I\x00O\x00N\x00:\x00"
                    "3\x00.\x00"
                    "0\x00\x0d\x00\n\x00N\x00:\x00Z\x00o\x00\xe9\x00;\x00\x1a\x04@\x04K\x04;\x04>\x04"
                    "2\x04"
                    "0\x04\x0d\x00\n\x00"
                    "E\x00M\x00"
                    "A\x00I\x00L\x00:\x00z\x00o\x00"
                    "e\x00@\x00x\x00.\x00"
                    "f\x00r\x00\x0d\x00\n\x00N\x00O\x00T\x00"
                    "E\x00:\x00qg\xacN\x0d\x00\n\x00"
                    "E\x00N\x00"
                    "D\x00:\x00V\x00"
                    "C\x00"
                    "A\x00R\x00"
                    "D\x00\x0d\x00\n\x00",
                    156),
         QString::fromUtf8("zoe@x.fr;Zoé;Крылова;東京\n")},
        {"UTF-8", "utf-8",
         QByteArray(
             "zoe@x.fr;Zo\xc3\xa9;\xd0\x9a\xd1\x80\xd1\x8b\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xb0;\xe6\x9d\xb1\xe4\xba\xac\n",
             36),
         QByteArray("BEGIN:VCARD\x0d\nVERSION:3.0\x0d\nN:Zo\xc3\xa9;"
                    "\xd0\x9a\xd1\x80\xd1\x8b\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xb0\x0d\nEMAIL:zoe@x.fr\x0d\nNOTE:"
                    "\xe6\x9d\xb1\xe4\xba\xac\x0d\nEND:VCARD\x0d\n",
                    89),
         QString::fromUtf8("zoe@x.fr;Zoé;Крылова;東京\n")},
    }};
    return all;
}

} // namespace charsetsamples
