#pragma once

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <zip.h>

#include <map>

namespace kuz::stats::prueba {

// The parts of a zip file (an .xlsx workbook) by name; none when it cannot be read.
inline std::map<QString, QByteArray> partesZip(const QString &ruta)
{
    std::map<QString, QByteArray> partes;
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
    if (!z)
        return partes;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0)
            continue;
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            continue;
        QByteArray datos(qsizetype(st.size), '\0');
        zip_fread(f, datos.data(), st.size);
        zip_fclose(f);
        partes[QString::fromUtf8(st.name)] = datos;
    }
    zip_close(z);
    return partes;
}

// The cells of a saved workbook's one sheet by reference ("A9"): a text as it stands, a
// number as its value.
inline std::map<QString, QString> celdasGuardadas(const QString &ruta)
{
    const auto partes = partesZip(ruta);
    std::map<QString, QString> celdas;
    if (partes.empty())
        return celdas;
    QStringList cadenas;
    const QString compartidas
        = QString::fromUtf8(partes.at(QStringLiteral("xl/sharedStrings.xml")));
    auto si = QRegularExpression(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>"))
                  .globalMatch(compartidas);
    while (si.hasNext())
        cadenas << si.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    const QString hoja = QString::fromUtf8(partes.at(QStringLiteral("xl/worksheets/sheet1.xml")));
    auto c = QRegularExpression(QStringLiteral("<c r=\"([A-Z]+\\d+)\"([^>]*)><v>([^<]*)</v>"))
                 .globalMatch(hoja);
    while (c.hasNext()) {
        const auto m = c.next();
        celdas[m.captured(1)] = m.captured(2).contains(QStringLiteral("t=\"s\""))
            ? cadenas.value(m.captured(3).toInt())
            : m.captured(3);
    }
    return celdas;
}

} // namespace kuz::stats::prueba
