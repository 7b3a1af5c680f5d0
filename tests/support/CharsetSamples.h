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
    QByteArray bytes;
    QString text;
};

inline const std::array<Sample, 33>& samples()
{
    static const std::array<Sample, 33> all{{
        {"Windows-1252, Irish and Italian names",
         QByteArray("email;surname;name\nsio@x.ie;O\x92"
                    "Brien;Siobh\xe1n\nnic@x.it;D\x92"
                    "Angelo;Niccol\xf2\n",
                    70),
         QString::fromUtf8("email;surname;name\nsio@x.ie;O’Brien;Siobhán\nnic@x.it;D’Angelo;Niccolò\n")},
        {"Windows-1252, quotes, dashes and euro",
         QByteArray("zoe@x.fr;\x93"
                    "D\xfan Laoghaire\x94 \x96 \x80"
                    "10;Perch\xe9 \xe8 cos\xec\n",
                    45),
         QString::fromUtf8("zoe@x.fr;“Dún Laoghaire” – €10;Perché è così\n")},
        {"Windows-1250, Polish",
         QByteArray("pawel@x.pl;Wi\x9cniewski;Pawe\xb3;\xa3\xf3"
                    "d\x9f, ulica \xaf\xf3\xb3kiewskiego\n",
                    54),
         QString::fromUtf8("pawel@x.pl;Wiśniewski;Paweł;Łódź, ulica Żółkiewskiego\n")},
        {"Windows-1251, Russian",
         QByteArray("ivan@x.ru;\xc8\xe2\xe0\xed\xee\xe2;\xc8\xe2\xe0\xed;\xcc\xee\xf1\xea\xe2\xe0, "
                    "\xf3\xeb\xe8\xf6\xe0 \xd2\xe2\xe5\xf0\xf1\xea\xe0\xff\n",
                    45),
         QString::fromUtf8("ivan@x.ru;Иванов;Иван;Москва, улица Тверская\n")},
        {"Windows-1253, Greek",
         QByteArray("anna@x.gr;\xd0\xe1\xf0\xe1\xe4\xef\xf0\xef\xfd\xeb\xef\xf5;\xa2\xed\xed\xe1;\xc1\xe8\xde\xed\xe1, "
                    "\xef\xe4\xfc\xf2 \xc5\xf1\xec\xef\xfd\n",
                    46),
         QString::fromUtf8("anna@x.gr;Παπαδοπούλου;Άννα;Αθήνα, οδός Ερμού\n")},
        {"Windows-1254, Turkish",
         QByteArray("ayse@x.tr;Y\xfdlmaz;Ay\xfe"
                    "e;\xddstanbul, \xdei\xfeli, \x80 10\n",
                    44),
         QString::fromUtf8("ayse@x.tr;Yılmaz;Ayşe;İstanbul, Şişli, € 10\n")},
        {"Windows-1257, Lithuanian",
         QByteArray("jonas@x.lt;Kazlauskas;Jonas;\xd0iauliai, \xde"
                    "algirio gatv\xeb \x84Vilnius\x93\n",
                    63),
         QString::fromUtf8("jonas@x.lt;Kazlauskas;Jonas;Šiauliai, Žalgirio gatvė „Vilnius“\n")},
        {"ISO-8859-2, Slovak and Czech",
         QByteArray("jana@x.sk;Nov\xe1kov\xe1;Jana;Najv\xe4\xe8\xb9ia z\xe1hrada v Bratislave je \xa9tefanova, "
                    "oran\xbeov\xe1 a zelen\xe1\npetr@x.cz;Dvo\xf8\xe1k;Petr;P\xf8\xedli\xb9 \xbelu\xbbou\xe8k\xfd "
                    "k\xf9\xf2 \xfap\xecl \xef\xe1"
                    "belsk\xe9 \xf3"
                    "dy\n",
                    148),
         QString::fromUtf8("jana@x.sk;Nováková;Jana;Najväčšia záhrada v Bratislave je Štefanova, oranžová a "
                           "zelená\npetr@x.cz;Dvořák;Petr;Příliš žluťoučký kůň úpěl ďábelské ódy\n")},
        {"ISO-8859-2, Polish",
         QByteArray("ola@x.pl;Wi\xb6niewska;Ola;Urodzi\xb3"
                    "a si\xea we wrze\xb6niu w \xa3odzi, mieszka w \xa6winouj\xb6"
                    "ciu przy ulicy \xacr\xf3"
                    "dlanej\n",
                    101),
         QString::fromUtf8(
             "ola@x.pl;Wiśniewska;Ola;Urodziła się we wrześniu w Łodzi, mieszka w Świnoujściu przy ulicy Źródlanej\n")},
        {"ISO-8859-5, Russian",
         QByteArray("ivan@x.ru;\xb8\xd2\xd0\xdd\xde\xd2;\xb8\xd2\xd0\xdd;\xbc\xde\xe1\xda\xd2\xd0, "
                    "\xe3\xdb\xd8\xe6\xd0 \xc2\xd2\xd5\xe0\xe1\xda\xd0\xef\n",
                    45),
         QString::fromUtf8("ivan@x.ru;Иванов;Иван;Москва, улица Тверская\n")},
        {"ISO-8859-7, Greek",
         QByteArray("anna@x.gr;\xd0\xe1\xf0\xe1\xe4\xef\xf0\xef\xfd\xeb\xef\xf5;\xb6\xed\xed\xe1;\xc1\xe8\xde\xed\xe1, "
                    "\xef\xe4\xfc\xf2 \xc5\xf1\xec\xef\xfd\n",
                    46),
         QString::fromUtf8("anna@x.gr;Παπαδοπούλου;Άννα;Αθήνα, οδός Ερμού\n")},
        {"ISO-8859-9, Turkish",
         QByteArray("ayse@x.tr;Y\xfdlmaz;Ay\xfe"
                    "e;\xddstanbul, \xdei\xfeli \xc7"
                    "ar\xfe\xfds\xfd\n",
                    46),
         QString::fromUtf8("ayse@x.tr;Yılmaz;Ayşe;İstanbul, Şişli Çarşısı\n")},
        {"ISO-8859-13, Estonian", QByteArray("mari@x.ee;Tamm;Mari;\xa5P\xe4rnu maantee\xa1 T\xf5nu \xdeukov\n", 47),
         QString::fromUtf8("mari@x.ee;Tamm;Mari;„Pärnu maantee” Tõnu Žukov\n")},
        {"KOI8-R, Russian",
         QByteArray("ivan@x.ru;\xe9\xd7\xc1\xce\xcf\xd7;\xe9\xd7\xc1\xce;\xed\xcf\xd3\xcb\xd7\xc1, "
                    "\xd5\xcc\xc9\xc3\xc1 \xf4\xd7\xc5\xd2\xd3\xcb\xc1\xd1\n",
                    45),
         QString::fromUtf8("ivan@x.ru;Иванов;Иван;Москва, улица Тверская\n")},
        {"DOS 850, French",
         QByteArray("email;nom;ville\nmarc@x.fr;Lef\x8avre;Orl\x82"
                    "ans\nlea@x.fr;B\x82langer;Besan\x87on\nluc@x.fr;M\x81ller;Gen\x8ave\n",
                    92),
         QString::fromUtf8(
             "email;nom;ville\nmarc@x.fr;Lefèvre;Orléans\nlea@x.fr;Bélanger;Besançon\nluc@x.fr;Müller;Genève\n")},
        {"DOS 852, Czech",
         QByteArray("jan@x.cz;Dvo\xfd\xa0k;Jan;Plze\xe5, \xa6i\xa7kova ulice, P\xfd\xa1"
                    "bram, \xac"
                    "en\xd8k \xe6\x9c"
                    "astn\xec, Ku\xfdim\n",
                    72),
         QString::fromUtf8("jan@x.cz;Dvořák;Jan;Plzeň, Žižkova ulice, Příbram, Čeněk Šťastný, Kuřim\n")},
        {"DOS 866, Russian",
         QByteArray(
             "petr@x.ru;\x8f\xa5\xe2\xe0\xae\xa2;\x8f\xf1\xe2\xe0;\x91\xa0\xad\xaa\xe2-"
             "\x8f\xa5\xe2\xa5\xe0\xa1\xe3\xe0\xa3, \x8d\xa5\xa2\xe1\xaa\xa8\xa9 \xaf\xe0\xae\xe1\xaf\xa5\xaa\xe2\n",
             56),
         QString::fromUtf8("petr@x.ru;Петров;Пётр;Санкт-Петербург, Невский проспект\n")},
        {"DOS 855, Russian",
         QByteArray("olga@x.ru;\xe4\xd2\xb7\xe1\xd4\xd6\xeb\xa0;\xd7\xd0\xed\xac\xa0;"
                    "\xd5\xd6\xeb\xd6\xe3\xb7\xa2\xb7\xe1\xe3\xc6, \xc7\xe1\xa0\xe3\xd4\xf1\xbd "
                    "\xd8\xe1\xd6\xe3\xd8\xa8\xc6\xe5\n",
                    55),
         QString::fromUtf8("olga@x.ru;Смирнова;Ольга;Новосибирск, Красный проспект\n")},
        {"Mac Roman, French",
         QByteArray("email;pr\x8enom;nom;ville\nhelene@x.fr;H\x8el\x8fne;Lef\x8fvre;Orl\x8e"
                    "ans\nfrancois@x.fr;Fran\x8dois;B\x8ezier;Besan\x8don\nchloe@x.fr;Chlo\x8e;M\x9fller;Gen\x8fve, "
                    "\x88 la fen\x90tre\n",
                    142),
         QString::fromUtf8("email;prénom;nom;ville\nhelene@x.fr;Hélène;Lefèvre;Orléans\nfrancois@x.fr;François;Bézier;"
                           "Besançon\nchloe@x.fr;Chloé;Müller;Genève, à la fenêtre\n")},
        {"Shift_JIS",
         QByteArray("taro@x.jp;\x8eR\x93"
                    "c;\x91\xbe\x98Y;\x93\x8c\x8b\x9e\x93s\x90V\x8fh\x8b\xe6\nhanako@x.jp;\x8d\xb2\x93\xa1;"
                    "\x89\xd4\x8eq;\x91\xe5\x8d\xe3\x95{\x91\xe5\x8d\xe3\x8es\n",
                    68),
         QString::fromUtf8("taro@x.jp;山田;太郎;東京都新宿区\nhanako@x.jp;佐藤;花子;大阪府大阪市\n")},
        {"Shift_JIS, two rows of names",
         QByteArray("u0@x.jp;\x8eR\x93"
                    "c;\x91\xbe\x98Y\nu1@x.jp;\x8d\xb2\x93\xa1;\x89\xd4\x8eq\n",
                    36),
         QString::fromUtf8("u0@x.jp;山田;太郎\nu1@x.jp;佐藤;花子\n")},
        {"EUC-JP",
         QByteArray(
             "taro@x.jp;\xbb\xb3\xc5\xc4;\xc2\xc0\xcf\xba;\xc5\xec\xb5\xfe\xc5\xd4\xbf\xb7\xbd\xc9\xb6\xe8\nhanako@x."
             "jp;\xba\xb4\xc6\xa3;\xb2\xd6\xbb\xd2;\xc2\xe7\xba\xe5\xc9\xdc\xc2\xe7\xba\xe5\xbb\xd4\n",
             68),
         QString::fromUtf8("taro@x.jp;山田;太郎;東京都新宿区\nhanako@x.jp;佐藤;花子;大阪府大阪市\n")},
        {"EUC-JP, two rows of names",
         QByteArray("u0@x.jp;\xbb\xb3\xc5\xc4;\xc2\xc0\xcf\xba\nu1@x.jp;\xba\xb4\xc6\xa3;\xb2\xd6\xbb\xd2\n", 36),
         QString::fromUtf8("u0@x.jp;山田;太郎\nu1@x.jp;佐藤;花子\n")},
        {"GBK",
         QByteArray("ming@x.cn;\xcd\xf5;\xd0\xa1\xc3\xf7;"
                    "\xb1\xb1\xbe\xa9\xca\xd0\xba\xa3\xb5\xed\xc7\xf8\xd6\xd0\xb9\xd8\xb4\xe5\n",
                    37),
         QString::fromUtf8("ming@x.cn;王;小明;北京市海淀区中关村\n")},
        {"EUC-KR",
         QByteArray("minjun@x.kr;\xb1\xe8;\xb9\xce\xc1\xd8;\xbc\xad\xbf\xef\xc6\xaf\xba\xb0\xbd\xc3 "
                    "\xb0\xad\xb3\xb2\xb1\xb8\n",
                    38),
         QString::fromUtf8("minjun@x.kr;김;민준;서울특별시 강남구\n")},
        {"EUC-KR, one name", QByteArray("minjun@x.kr;\xb1\xe8;\xb9\xce\xc1\xd8\n", 20),
         QString::fromUtf8("minjun@x.kr;김;민준\n")},
        {"Big5", QByteArray("dawen@x.tw;\xb3\xaf;\xa4j\xa4\xe5;\xbbO\xa5_\xa5\xab\xabH\xb8q\xb0\xcf\n", 32),
         QString::fromUtf8("dawen@x.tw;陳;大文;臺北市信義區\n")},
        {"ISO-2022-JP",
         QByteArray("taro@x.jp;\x1b$B;3ED\x1b(B;\x1b$BB@O:\x1b(B;\x1b$BEl5~ET\x3f"
                    "7=I6h\x1b(B\n",
                    51),
         QString::fromUtf8("taro@x.jp;山田;太郎;東京都新宿区\n")},
        {"ISO-2022-KR",
         QByteArray("minjun@x.kr;\x1b$)C\x0e"
                    "1h\x0f;\x0e"
                    "9NAX\x0f;\x0e<-\x3foF/:0=C\x0f \x0e"
                    "0-3218\x0f\n",
                    50),
         QString::fromUtf8("minjun@x.kr;김;민준;서울특별시 강남구\n")},
        {"UTF-16LE without a mark",
         QByteArray("z\x00o\x00"
                    "e\x00@\x00x\x00.\x00"
                    "f\x00r\x00;\x00Z\x00o\x00\xe9\x00;\x00\x1a\x04@\x04K\x04;\x04>\x04"
                    "2\x04"
                    "0\x04;\x00qg\xacN\n\x00",
                    48),
         QString::fromUtf8("zoe@x.fr;Zoé;Крылова;東京\n")},
        {"UTF-16BE without a mark",
         QByteArray("\x00z\x00o\x00"
                    "e\x00@\x00x\x00.\x00"
                    "f\x00r\x00;\x00Z\x00o\x00\xe9\x00;\x04\x1a\x04@\x04K\x04;\x04>\x04"
                    "2\x04"
                    "0\x00;gqN\xac\x00\n",
                    48),
         QString::fromUtf8("zoe@x.fr;Zoé;Крылова;東京\n")},
        {"UTF-16 with a mark",
         QByteArray("\xff\xfez\x00o\x00"
                    "e\x00@\x00x\x00.\x00"
                    "f\x00r\x00;\x00Z\x00o\x00\xe9\x00;\x00\x1a\x04@\x04K\x04;\x04>\x04"
                    "2\x04"
                    "0\x04;\x00qg\xacN\n\x00",
                    50),
         QString::fromUtf8("zoe@x.fr;Zoé;Крылова;東京\n")},
        {"UTF-8",
         QByteArray(
             "zoe@x.fr;Zo\xc3\xa9;\xd0\x9a\xd1\x80\xd1\x8b\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xb0;\xe6\x9d\xb1\xe4\xba\xac\n",
             36),
         QString::fromUtf8("zoe@x.fr;Zoé;Крылова;東京\n")},
    }};
    return all;
}

} // namespace charsetsamples
