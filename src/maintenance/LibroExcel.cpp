#include "maintenance/LibroExcel.h"

#include "common/ParteZip.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <memory>
#include <new>

namespace kuz::maintenance {

using platform::Result;

HojaLibro::Celda HojaLibro::celda(int fila, int columna) const
{
    return m_celdas.value((qint64(fila) << 16) | columna);
}

void HojaLibro::pon(int fila, int columna, Celda c)
{
    if (c.texto.isEmpty())
        return;
    if (columna == 0 && fila > m_ultimaA)
        m_ultimaA = fila;
    m_celdas.insert((qint64(fila) << 16) | columna, std::move(c));
}

QString TextoNumeroCelda(double valor)
{
    QString t = QString::number(valor, 'g', 15);
    if (t.contains(u'e') || t.contains(u'E'))
        t = QString::number(valor, 'f', 0);
    return t.replace(u'.', u',');
}

namespace {

HojaLibro::Celda celdaNumero(double v)
{
    return { TextoNumeroCelda(v), v };
}

// ---- .xlsx: a zip of XML parts

struct CierraZip
{
    void operator()(zip_t *z) const { zip_discard(z); }
};

std::optional<QByteArray> parte(zip_t *z, const char *nombre, bool &danada)
{
    return common::LeeParteZip(z, nombre, danada);
}

// The part of the first sheet in the workbook's order, through the workbook's relations.
QString parteHoja1(zip_t *z, bool &danada)
{
    const QString porDefecto = QStringLiteral("xl/worksheets/sheet1.xml");
    auto libro = parte(z, "xl/workbook.xml", danada);
    auto relaciones = parte(z, "xl/_rels/workbook.xml.rels", danada);
    if (!libro || !relaciones)
        return porDefecto;
    QString id;
    for (QXmlStreamReader r(*libro); !r.atEnd() && id.isEmpty();)
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheet"))
            for (const auto &a : r.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
    for (QXmlStreamReader r(*relaciones); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::StartElement
            && r.name() == QLatin1String("Relationship")
            && r.attributes().value(QLatin1String("Id")) == id) {
            QString destino = r.attributes().value(QLatin1String("Target")).toString();
            if (destino.startsWith(u'/'))
                return destino.mid(1);
            return QStringLiteral("xl/") + destino;
        }
    return porDefecto;
}

// The text of an <si> or <is>: its <t> pieces, rich-text runs included, phonetic runs left out.
QString textoCadena(QXmlStreamReader &r)
{
    const QString fin = r.name().toString();
    QString texto;
    int fonetica = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("rPh"))
                ++fonetica;
            else if (r.name() == QLatin1String("t") && fonetica == 0)
                texto += r.readElementText();
        } else if (t == QXmlStreamReader::EndElement) {
            if (r.name() == QLatin1String("rPh"))
                --fonetica;
            else if (r.name() == fin)
                break;
        }
    }
    return texto;
}

// "C12" as row 12, column 2.
bool referencia(QStringView ref, int &fila, int &columna)
{
    int i = 0;
    columna = 0;
    while (i < ref.size() && ref[i].isLetter())
        columna = columna * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    fila = ref.mid(i).toInt(&ok);
    --columna;
    return ok && columna >= 0 && i > 0;
}

Result<HojaLibro> leeXlsx(const QString &ruta)
{
    int error = 0;
    std::unique_ptr<zip_t, CierraZip> z(
        zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error));
    if (!z)
        return Result<HojaLibro>::failure(
            QStringLiteral("No se puede abrir el libro ") + ruta, QStringLiteral("1004"));
    const auto sinHojas = [&ruta] {
        return Result<HojaLibro>::failure(
            QStringLiteral("El libro ") + ruta + QStringLiteral(" no tiene hojas"),
            QStringLiteral("1004"));
    };
    // A part too big or unreadable is damage, not a missing sheet.
    const auto danado = [&ruta] {
        return Result<HojaLibro>::failure(
            QStringLiteral("El libro ") + ruta + QStringLiteral(" está dañado"),
            QStringLiteral("1004"));
    };
    bool danada = false;
    QStringList compartidas;
    if (auto ss = parte(z.get(), "xl/sharedStrings.xml", danada))
        for (QXmlStreamReader r(*ss); !r.atEnd();)
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("si"))
                compartidas << textoCadena(r);
    const QString nombre = parteHoja1(z.get(), danada);
    auto hoja = parte(z.get(), nombre.toUtf8().constData(), danada);
    if (danada)
        return danado();
    if (!hoja)
        return sinHojas();

    HojaLibro out;
    QXmlStreamReader r(*hoja);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1String("c"))
            continue;
        int fila = 0, columna = 0;
        const bool ok = referencia(r.attributes().value(QLatin1String("r")), fila, columna);
        const QString tipo = r.attributes().value(QLatin1String("t")).toString();
        QString valor;
        bool hayValor = false;
        QString enLinea;
        while (!r.atEnd()) {
            const auto t = r.readNext();
            if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("v")) {
                valor = r.readElementText();
                hayValor = true;
            } else if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("is")) {
                enLinea = textoCadena(r);
            } else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("c")) {
                break;
            }
        }
        if (!ok)
            continue;
        if (tipo == QLatin1String("s")) {
            const int i = valor.toInt();
            if (hayValor && i >= 0 && i < compartidas.size())
                out.pon(fila, columna, { compartidas[i], std::nullopt });
        } else if (tipo == QLatin1String("inlineStr")) {
            out.pon(fila, columna, { enLinea, std::nullopt });
        } else if (tipo == QLatin1String("str") || tipo == QLatin1String("e")) {
            out.pon(fila, columna, { valor, std::nullopt });
        } else if (tipo == QLatin1String("b")) {
            out.pon(fila, columna,
                { valor == u'1' ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO"),
                    std::nullopt });
        } else if (hayValor) {
            bool esNumero = false;
            const double v = valor.toDouble(&esNumero);
            out.pon(fila, columna, esNumero ? celdaNumero(v) : HojaLibro::Celda { valor, {} });
        }
    }
    if (r.hasError())
        return Result<HojaLibro>::failure(QStringLiteral("La hoja del libro ") + ruta
                + QStringLiteral(" no se puede leer: ") + r.errorString(),
            QStringLiteral("1004"));
    return out;
}

// ---- .xls: the older binary workbook

struct CierraXls
{
    void operator()(const void *h) const { freexl_close(h); }
};

Result<HojaLibro> leeXls(const QString &ruta)
{
    const void *h = nullptr;
    // FreeXL may answer OK and no handle for a file it does not take.
    if (freexl_open(QFile::encodeName(ruta).constData(), &h) != FREEXL_OK || !h) {
        if (h)
            freexl_close(h);
        return Result<HojaLibro>::failure(
            QStringLiteral("No se puede abrir el libro ") + ruta, QStringLiteral("1004"));
    }
    std::unique_ptr<const void, CierraXls> libro(h);
    unsigned int filas = 0;
    unsigned short columnas = 0;
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(h, &filas, &columnas) != FREEXL_OK)
        return Result<HojaLibro>::failure(
            QStringLiteral("El libro ") + ruta + QStringLiteral(" no tiene hojas"),
            QStringLiteral("1004"));
    // The update reads columns A to N only.
    constexpr unsigned short kColumnasLeidas = 16;
    HojaLibro out;
    for (unsigned int f = 0; f < filas; ++f)
        for (unsigned short c = 0; c < std::min(columnas, kColumnasLeidas); ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, f, c, &v) != FREEXL_OK)
                continue;
            const int fila = int(f) + 1;
            switch (v.type) {
            case FREEXL_CELL_INT:
                out.pon(fila, c, celdaNumero(v.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                out.pon(fila, c, celdaNumero(v.value.double_value));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                out.pon(fila, c, { QString::fromUtf8(v.value.text_value), std::nullopt });
                break;
            default:
                break;
            }
        }
    return out;
}

} // namespace

Result<HojaLibro> LeePrimeraHoja(const QString &ruta)
{
    if (ruta.trimmed().isEmpty() || !QFileInfo(ruta).isFile())
        return Result<HojaLibro>::failure(
            QStringLiteral("No se encuentra el libro \"") + ruta + u'"', QStringLiteral("1004"));
    // A workbook too big for memory is refused as damaged: never the program's end.
    try {
        if (ruta.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
            return leeXls(ruta);
        return leeXlsx(ruta);
    } catch (const std::bad_alloc &) {
        return Result<HojaLibro>::failure(
            QStringLiteral("El libro ") + ruta + QStringLiteral(" está dañado"),
            QStringLiteral("1004"));
    }
}

} // namespace kuz::maintenance
