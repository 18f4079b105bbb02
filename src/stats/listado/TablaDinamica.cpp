/*
 * Fills the data sheet of an existing workbook and points its pivot table at the new rows, by
 * editing the XML parts inside the zip file. carga first finds the parts by following the
 * relations from the workbook to its sheets, the pivot table and its cache. It then rewrites
 * styles, data sheet, cache and workbook through reescribe, which copies a part while hooks change
 * single elements. PartesLibro keeps the changed parts in memory and writes them together at the
 * end, so a return before that leaves the file as it was.
 */
#include "stats/listado/TablaDinamica.h"

#include "common/ParteZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zip.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>

namespace kuz::stats {

using platform::Status;

// For example, 1 March 1900 gives 61 and 1 January 2024 gives 45292. An invalid date gives 0, as
// daysTo does.
DatoHoja DatoHoja::fecha(QDate d)
{
    // The workbook's day count: day 1 is 1 January 1900, counting its false 29 February.
    return { Tipo::Fecha, QString::number(QDate(1899, 12, 30).daysTo(d)) };
}

// Its own namespace: the unity build puts other files' helpers beside these.
namespace tabla_dinamica {

namespace {

// ---- The parts of the zip file

class PartesLibro
{
public:
    // Flags of 0 open an existing file and do not create one. On failure m_zip stays null, and
    // abierto() must be asked before any other method is used.
    explicit PartesLibro(const QString &ruta)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(ruta).constData(), 0, &error);
    }
    // Closes without writing, so changes not saved by guarda() are lost. After a successful
    // guarda() the handle is null and there is nothing to discard.
    ~PartesLibro()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    PartesLibro(const PartesLibro &) = delete;
    PartesLibro &operator=(const PartesLibro &) = delete;

    bool abierto() const { return m_zip != nullptr; }
    bool danado() const { return m_danado; }

    // A part already changed is given back in its new form, so a second edit of the same part
    // builds on the first. A part marked by quita() can still be read until guarda().
    std::optional<QByteArray> lee(const QString &nombre)
    {
        if (const auto c = m_cambiadas.find(nombre); c != m_cambiadas.end())
            return c->second;
        return common::LeeParteZip(m_zip, nombre.toUtf8().constData(), m_danado);
    }
    QStringList nombres() const
    {
        QStringList out;
        const zip_int64_t n = zip_get_num_entries(m_zip, 0);
        for (zip_int64_t i = 0; i < n; ++i)
            if (const char *nombre = zip_get_name(m_zip, zip_uint64_t(i), 0))
                out << QString::fromUtf8(nombre);
        return out;
    }
    void pon(const QString &nombre, QByteArray datos) { m_cambiadas[nombre] = std::move(datos); }
    void quita(const QString &nombre) { m_quitadas << nombre; }

    // Writes the changes; libzip writes a new file and puts it in place of the old.
    bool guarda()
    {
        // With a last argument of 0, zip_source_buffer neither copies nor frees the bytes, and
        // libzip reads them only in zip_close; the list must therefore outlive that call.
        std::list<QByteArray> vivos; // the buffers live until the file is written
        for (const auto &[nombre, datos] : m_cambiadas) {
            vivos.push_back(datos);
            zip_source_t *fuente
                = zip_source_buffer(m_zip, vivos.back().constData(), zip_uint64_t(datos.size()), 0);
            if (!fuente)
                return false;
            // The overwrite flag replaces the entry of the same name, or adds one if there is
            // none. The archive owns the source only when this succeeds, which is why the failure
            // branch frees it.
            if (zip_file_add(
                    m_zip, nombre.toUtf8().constData(), fuente, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                < 0) {
                zip_source_free(fuente);
                return false;
            }
        }
        for (const QString &nombre : m_quitadas) {
            const zip_int64_t i = zip_name_locate(m_zip, nombre.toUtf8().constData(), 0);
            // A name that is not in the zip is passed over, since what was asked for already
            // holds.
            if (i >= 0 && zip_delete(m_zip, zip_uint64_t(i)) != 0)
                return false;
        }
        // A failed zip_close leaves the archive open, so m_zip is kept for the destructor to
        // discard. A successful one frees it, and the pointer must be cleared or it would be
        // released twice.
        if (zip_close(m_zip) != 0)
            return false;
        m_zip = nullptr;
        return true;
    }

private:
    zip_t *m_zip = nullptr;
    bool m_danado = false;
    std::map<QString, QByteArray> m_cambiadas;
    QStringList m_quitadas;
};

// ---- Relations between parts

struct Relacion
{
    QString id, tipo, destino; // destino: the part's name in the zip
};

// The name of the relations part of `parte`: "xl/_rels/workbook.xml.rels".
QString parteRelaciones(const QString &parte)
{
    const QFileInfo info(parte);
    const QString carpeta = info.path() == u"." ? QString() : info.path() + u'/';
    return carpeta + QStringLiteral("_rels/") + info.fileName() + QStringLiteral(".rels");
}

// The relations of a part to other parts of the zip; none when it has no relations part. External
// targets are left out, as they name nothing in the zip. A target starting with "/" counts from
// the root, any other from the folder of `parte`: for "xl/worksheets/sheet2.xml",
// "../pivotTables/pivotTable1.xml" becomes "xl/pivotTables/pivotTable1.xml".
std::vector<Relacion> relaciones(PartesLibro &partes, const QString &parte)
{
    std::vector<Relacion> out;
    const auto xml = partes.lee(parteRelaciones(parte));
    if (!xml)
        return out;
    const QString carpeta = QFileInfo(parte).path();
    for (QXmlStreamReader r(*xml); !r.atEnd();) {
        if (r.readNext() != QXmlStreamReader::StartElement
            || r.name() != QLatin1String("Relationship"))
            continue;
        const auto a = r.attributes();
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        const QString destino = a.value(QLatin1String("Target")).toString();
        out.push_back(
            { a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Type")).toString(),
                destino.startsWith(u'/') ? QDir::cleanPath(destino.mid(1))
                                         : QDir::cleanPath(carpeta + u'/' + destino) });
    }
    return out;
}

bool deTipo(const Relacion &r, QLatin1StringView tipo)
{
    // The type is a URI and only its last segment is compared. The slash makes that segment match
    // whole: "styles" does not match a type ending in "/tableStyles".
    return r.tipo.endsWith(u'/' + QString(tipo));
}

// ---- Copying XML with changes

// What happens to an element at its start: it is copied, its attributes as the hook left them;
// or the hook wrote one of its own in its place and the element is skipped whole.
enum class Paso { Copia, Sustituido };
using AlEmpezar = std::function<Paso(
    const QXmlStreamReader &r, QXmlStreamAttributes &atributos, QXmlStreamWriter &w)>;
// Before an element's end tag: children to add.
using AlTerminar = std::function<void(const QXmlStreamReader &r, QXmlStreamWriter &w)>;

// Copies `xml` token by token and gives nothing if it is not well formed, so a half-copied part is
// never returned. The hooks see each element in document order and may keep state between calls;
// the callers count sheets and note what they found that way. A DTD is not copied.
std::optional<QByteArray> reescribe(
    const QByteArray &xml, const AlEmpezar &alEmpezar, const AlTerminar &alTerminar = {})
{
    QByteArray out;
    QXmlStreamReader r(xml);
    QXmlStreamWriter w(&out);
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (r.isStandaloneDocument())
                w.writeStartDocument(r.documentVersion().toString(), true);
            else
                w.writeStartDocument(r.documentVersion().toString());
            break;
        case QXmlStreamReader::EndDocument:
            w.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement: {
            QXmlStreamAttributes atributos = r.attributes();
            if (alEmpezar(r, atributos, w) == Paso::Sustituido) {
                // This also consumes the end tag, so for a replaced element neither alTerminar nor
                // writeEndElement runs: the hook must have closed what it opened.
                r.skipCurrentElement();
                break;
            }
            w.writeStartElement(r.qualifiedName().toString());
            // The reader does not list namespace declarations among the attributes. Without this
            // step the copied prefixes would be undeclared and the part unreadable.
            for (const auto &d : r.namespaceDeclarations()) {
                if (d.prefix().isEmpty())
                    w.writeDefaultNamespace(d.namespaceUri().toString());
                else
                    w.writeNamespace(d.namespaceUri().toString(), d.prefix().toString());
            }
            for (const auto &a : atributos)
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            // Runs while the element is still open in the writer, so what the hook writes becomes
            // its last children.
            if (alTerminar)
                alTerminar(r, w);
            w.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (r.isCDATA())
                w.writeCDATA(r.text().toString());
            else
                w.writeCharacters(r.text().toString());
            break;
        case QXmlStreamReader::Comment:
            w.writeComment(r.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            w.writeProcessingInstruction(r.processingInstructionTarget().toString(),
                r.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EntityReference:
            w.writeEntityReference(r.name().toString());
            break;
        default:
            break;
        }
    }
    if (r.hasError())
        return std::nullopt;
    return out;
}

void ponAtributo(QXmlStreamAttributes &a, const QString &nombre, const QString &valor)
{
    // Changes the attribute where it stands and appends only if it is missing, because the same
    // attribute twice would make the XML ill formed.
    for (auto &x : a)
        if (x.qualifiedName() == nombre) {
            x = QXmlStreamAttribute(nombre, valor);
            return;
        }
    a.append(nombre, valor);
}

void quitaAtributo(QXmlStreamAttributes &a, const QString &nombre)
{
    a.removeIf([&](const QXmlStreamAttribute &x) { return x.qualifiedName() == nombre; });
}

// An element's name with the prefix the reader's element has, for one written in its place.
QString conPrefijo(const QXmlStreamReader &r, const char *nombre)
{
    const QString local = QLatin1String(nombre);
    return r.prefix().isEmpty() ? local : r.prefix().toString() + u':' + local;
}

// "A", "B" ... "Z", "AA" ...
QString columna(int n)
{
    // `n` counts from 0, but the letters have no zero digit, hence the shift by one at each step.
    // For 27, n becomes 28: 27 % 26 gives "B", then n is 1 and gives "A", so "AB".
    QString letras;
    for (++n; n > 0; n = (n - 1) / 26)
        letras.prepend(QChar(u'A' + (n - 1) % 26));
    return letras;
}

QString idRelacion(const QXmlStreamAttributes &a)
{
    // Looks for the local name "id" in a namespace, since the prefix may differ between workbooks;
    // an "id" without a namespace is not the relation's.
    for (const auto &x : a)
        if (x.name() == QLatin1String("id") && !x.namespaceUri().isEmpty())
            return x.value().toString();
    return {};
}

// A sheet of the workbook; `parte` is empty when its relation is not found.
struct Hoja
{
    QString nombre, parte;
};

} // namespace

Status carga(const QString &ruta, const QString &libro, const DatosTablaDinamica &datos)
{
    const Status danado
        = Status::failure(QStringLiteral("El libro ") + libro + QStringLiteral(" está dañado"));
    // All edits below go through this object, and only guarda() at the end touches the file.
    PartesLibro partes(ruta);
    if (!partes.abierto())
        return danado;
    const QString parteLibro = QStringLiteral("xl/workbook.xml");
    const auto xmlLibro = partes.lee(parteLibro);
    if (!xmlLibro)
        return danado;
    const auto relLibro = relaciones(partes, parteLibro);
    const auto destino = [](const std::vector<Relacion> &rels, const QString &id) {
        for (const Relacion &r : rels)
            if (r.id == id)
                return r.destino;
        return QString();
    };

    // The sheets in the workbook's order, and the data sheet among them.
    std::vector<Hoja> hojas;
    // Each sheet element adds an entry, even one whose part is not found: the positions here are
    // used later for activeTab and for finding the sheet to hide, so none may be left out.
    for (QXmlStreamReader r(*xmlLibro); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheet"))
            hojas.push_back({ r.attributes().value(QLatin1String("name")).toString(),
                destino(relLibro, idRelacion(r.attributes())) });
    int datosEn = -1;
    for (size_t i = 0; i < hojas.size(); ++i)
        if (hojas[i].nombre.compare(datos.hoja, Qt::CaseInsensitive) == 0)
            datosEn = int(i);
    if (datosEn < 0)
        return Status::failure(QStringLiteral("El libro ") + libro
            + QStringLiteral(" no tiene la hoja ") + datos.hoja);
    const Hoja hojaDatos = hojas[size_t(datosEn)];

    // The pivot table by its name, the sheet it is on and its cache.
    const Status sinTabla = Status::failure(QStringLiteral("El libro ") + libro
        + QStringLiteral(" no tiene la tabla dinámica ") + datos.tabla);
    // The pattern takes only files directly in the folder, so
    // "xl/pivotTables/_rels/pivotTable1.xml.rels" is not tried.
    static const QRegularExpression kPartesTabla(QStringLiteral("^xl/pivotTables/[^/]+\\.xml$"));
    QString parteTabla;
    for (const QString &nombre : partes.nombres()) {
        if (!kPartesTabla.match(nombre).hasMatch())
            continue;
        const auto xml = partes.lee(nombre);
        if (!xml)
            continue;
        QXmlStreamReader r(*xml);
        // Advances to the root element, where the table's name is. In a part that cannot be parsed
        // the name stays empty and the comparison fails.
        while (!r.atEnd() && r.readNext() != QXmlStreamReader::StartElement) { }
        if (r.name() == QLatin1String("pivotTableDefinition")
            && r.attributes().value(QLatin1String("name")).compare(datos.tabla, Qt::CaseInsensitive)
                == 0) {
            parteTabla = nombre;
            break;
        }
    }
    // If a read went wrong the table may have been in that part, so the workbook is reported as
    // damaged instead of lacking the table.
    if (parteTabla.isEmpty())
        return partes.danado() ? danado : sinTabla;
    // The search runs from the sheets to the table: a sheet's relations name the pivot tables it
    // shows.
    int tablaEn = -1;
    for (size_t i = 0; i < hojas.size() && tablaEn < 0; ++i)
        for (const Relacion &rel : relaciones(partes, hojas[i].parte))
            if (deTipo(rel, QLatin1StringView("pivotTable")) && rel.destino == parteTabla)
                tablaEn = int(i);
    // A pivot table that no sheet shows is none of the workbook's.
    if (tablaEn < 0)
        return partes.danado() ? danado : sinTabla;
    if (tablaEn == datosEn)
        return Status::failure(QStringLiteral("La tabla dinámica ") + datos.tabla
            + QStringLiteral(" del libro ") + libro + QStringLiteral(" está en la hoja ")
            + hojaDatos.nombre + QStringLiteral(", que guarda sus datos y se oculta"));
    QString parteCache;
    for (const Relacion &rel : relaciones(partes, parteTabla))
        if (deTipo(rel, QLatin1StringView("pivotCacheDefinition")))
            parteCache = rel.destino;
    const auto xmlCache = parteCache.isEmpty() ? std::nullopt : partes.lee(parteCache);
    const auto xmlHoja = partes.lee(hojaDatos.parte);
    if (!xmlCache || !xmlHoja)
        return danado;

    const int columnas = int(datos.encabezados.size());
    // One row more than the data, for the headings: 3 headings and 10 rows give "A1:C11". The
    // width comes from the headings alone, so cells of a longer row would fall outside the range.
    const int ultima = int(datos.filas.size()) + 1;
    const QString rango = QStringLiteral("A1:") + columna(columnas - 1) + QString::number(ultima);

    // A day is shown as a day through a cell format of the workbook's own styles.
    QString estiloFecha;
    for (const Relacion &rel : relLibro) {
        if (!deTipo(rel, QLatin1StringView("styles")))
            continue;
        const auto xml = partes.lee(rel.destino);
        if (!xml)
            return danado;
        // The formats there are, so that the new one's index and the count are known first.
        int formatos = 0;
        bool enFormatos = false;
        for (QXmlStreamReader r(*xml); !r.atEnd();) {
            const auto t = r.readNext();
            // Cells refer to the formats inside cellXfs, but xf elements also occur in other lists
            // such as cellStyleXfs; the flag keeps those out of the count.
            if (r.name() == QLatin1String("cellXfs"))
                enFormatos = t == QXmlStreamReader::StartElement;
            else if (enFormatos && t == QXmlStreamReader::StartElement
                && r.name() == QLatin1String("xf"))
                ++formatos;
        }
        const auto estilos = reescribe(
            *xml,
            [&](const QXmlStreamReader &r, QXmlStreamAttributes &a, QXmlStreamWriter &) {
                // The count is an attribute of the start tag, written before the new format is
                // added at the end tag; this is why the formats were counted in a pass of their
                // own.
                if (r.name() == QLatin1String("cellXfs") && estiloFecha.isEmpty())
                    ponAtributo(a, QStringLiteral("count"), QString::number(formatos + 1));
                return Paso::Copia;
            },
            [&](const QXmlStreamReader &r, QXmlStreamWriter &w) {
                if (r.name() != QLatin1String("cellXfs") || !estiloFecha.isEmpty())
                    return;
                // Added last, so the indexes that existing cells use do not move. With 5 formats,
                // numbered 0 to 4, the new one is 5 and the count 6.
                w.writeEmptyElement(conPrefijo(r, "xf"));
                w.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("14"));
                w.writeAttribute(QStringLiteral("fontId"), QStringLiteral("0"));
                w.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
                w.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
                w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
                w.writeAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
                estiloFecha = QString::number(formatos);
            });
        if (!estilos)
            return danado;
        partes.pon(rel.destino, *estilos);
    }

    // The data sheet: the rows in place of whatever it held, not selected.
    bool conDatos = false;
    const auto hoja = reescribe(
        *xmlHoja, [&](const QXmlStreamReader &r, QXmlStreamAttributes &a, QXmlStreamWriter &w) {
            if (r.name() == QLatin1String("dimension"))
                ponAtributo(a, QStringLiteral("ref"), rango);
            else if (r.name() == QLatin1String("sheetView"))
                quitaAtributo(a, QStringLiteral("tabSelected"));
            if (r.name() != QLatin1String("sheetData"))
                return Paso::Copia;
            conDatos = true;
            const auto celda = [&](int fila, int col, const DatoHoja &d) {
                w.writeStartElement(conPrefijo(r, "c"));
                w.writeAttribute(QStringLiteral("r"), columna(col) + QString::number(fila));
                // The text goes into the cell itself, so the workbook's shared strings part need
                // not be changed.
                if (d.tipo == DatoHoja::Tipo::Texto) {
                    w.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
                    w.writeStartElement(conPrefijo(r, "is"));
                    w.writeStartElement(conPrefijo(r, "t"));
                    // Without this attribute, blanks at the ends of a text may be dropped when the
                    // workbook is read.
                    if (d.valor.trimmed() != d.valor)
                        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                    w.writeCharacters(d.valor);
                    w.writeEndElement();
                    w.writeEndElement();
                } else {
                    // Numbers and days carry no "t" attribute, which makes the cell numeric; a day
                    // differs from a number only by its format.
                    if (d.tipo == DatoHoja::Tipo::Fecha && !estiloFecha.isEmpty())
                        w.writeAttribute(QStringLiteral("s"), estiloFecha);
                    w.writeTextElement(conPrefijo(r, "v"), d.valor);
                }
                w.writeEndElement();
            };
            // Writes row `n`, counted from 1, with its cells from column A on without gaps.
            const auto fila = [&](int n, const auto &celdas) {
                w.writeStartElement(conPrefijo(r, "row"));
                w.writeAttribute(QStringLiteral("r"), QString::number(n));
                int col = 0;
                for (const auto &c : celdas)
                    celda(n, col++, c);
                w.writeEndElement();
            };
            // Only the name of the old element is kept; its rows are skipped once the hook returns
            // Sustituido.
            w.writeStartElement(r.qualifiedName().toString());
            std::vector<DatoHoja> cabecera;
            for (const QString &e : datos.encabezados)
                cabecera.push_back(DatoHoja::texto(e));
            // The headings must be the first row of the range, as the pivot table takes its field
            // names from there.
            fila(1, cabecera);
            int n = 1;
            for (const auto &f : datos.filas)
                fila(++n, f);
            w.writeEndElement();
            return Paso::Sustituido;
        });
    if (!hoja || !conDatos)
        return Status::failure(QStringLiteral("La hoja ") + hojaDatos.nombre
            + QStringLiteral(" del libro ") + libro + QStringLiteral(" no es una hoja de datos"));
    partes.pon(hojaDatos.parte, *hoja);

    // The cache reads the rows, and again each time the workbook opens.
    bool conOrigen = false;
    const auto cache = reescribe(
        *xmlCache, [&](const QXmlStreamReader &r, QXmlStreamAttributes &a, QXmlStreamWriter &w) {
            if (r.name() == QLatin1String("pivotCacheDefinition")) {
                // The records stored with the cache still belong to the old rows; the refresh on
                // opening replaces them, so they are not rewritten here.
                ponAtributo(a, QStringLiteral("refreshOnLoad"), QStringLiteral("1"));
                return Paso::Copia;
            }
            if (r.name() != QLatin1String("cacheSource"))
                return Paso::Copia;
            // The source is replaced whole, so one given before by a defined name or another range
            // does not remain beside the new one.
            conOrigen = true;
            w.writeStartElement(r.qualifiedName().toString());
            w.writeAttribute(QStringLiteral("type"), QStringLiteral("worksheet"));
            w.writeEmptyElement(conPrefijo(r, "worksheetSource"));
            w.writeAttribute(QStringLiteral("ref"), rango);
            w.writeAttribute(QStringLiteral("sheet"), hojaDatos.nombre);
            w.writeEndElement();
            return Paso::Sustituido;
        });
    if (!cache || !conOrigen)
        return danado;
    partes.pon(parteCache, *cache);

    // The data sheet very hidden, the pivot table's sheet the one shown.
    int hoja_i = -1;
    const auto xmlLibroNuevo = reescribe(
        *xmlLibro, [&](const QXmlStreamReader &r, QXmlStreamAttributes &a, QXmlStreamWriter &) {
            // The count goes up only on sheet elements, because && stops at the first false test.
            // It therefore follows the order of `hojas`, and equals datosEn at the data sheet. A
            // very hidden sheet is not offered in Excel's Unhide dialog.
            if (r.name() == QLatin1String("sheet") && ++hoja_i == datosEn)
                ponAtributo(a, QStringLiteral("state"), QStringLiteral("veryHidden"));
            else if (r.name() == QLatin1String("workbookView"))
                ponAtributo(a, QStringLiteral("activeTab"), QString::number(tablaEn));
            return Paso::Copia;
        });
    if (!xmlLibroNuevo)
        return danado;
    partes.pon(parteLibro, *xmlLibroNuevo);

    // The calculation chain may name formulas of the old data: the workbook makes it again.
    for (const Relacion &rel : relLibro) {
        if (!deTipo(rel, QLatin1StringView("calcChain")))
            continue;
        // Copies a part without the elements whose attribute has the given value. The chain is
        // named in the workbook's relations and in the content types; both entries must go with
        // the part, or they would point to something no longer in the zip.
        const auto sinCadena = [&](const QByteArray &xml, const char *elemento,
                                   const char *atributo, const QString &valor) {
            return reescribe(
                xml, [&](const QXmlStreamReader &r, QXmlStreamAttributes &a, QXmlStreamWriter &) {
                    return r.name() == QLatin1String(elemento)
                            && a.value(QLatin1String(atributo)) == valor
                        ? Paso::Sustituido
                        : Paso::Copia;
                });
        };
        const QString nombreRel = parteRelaciones(parteLibro);
        const auto xmlRel = partes.lee(nombreRel);
        const auto tipos = partes.lee(QStringLiteral("[Content_Types].xml"));
        if (!xmlRel || !tipos)
            return danado;
        const auto rel2 = sinCadena(*xmlRel, "Relationship", "Id", rel.id);
        // Content types name a part with a leading slash, which the names in the zip lack:
        // "xl/calcChain.xml" is listed as "/xl/calcChain.xml".
        const auto tipos2 = sinCadena(*tipos, "Override", "PartName", u'/' + rel.destino);
        if (!rel2 || !tipos2)
            return danado;
        partes.pon(nombreRel, *rel2);
        partes.pon(QStringLiteral("[Content_Types].xml"), *tipos2);
        partes.quita(rel.destino);
    }
    // The last check before writing: it catches damage met in reads whose empty result was simply
    // passed over, such as a missing relations part.
    if (partes.danado())
        return danado;
    if (!partes.guarda())
        return Status::failure(
            QStringLiteral("No se ha podido escribir el libro ") + QFileInfo(ruta).fileName());
    return {};
}

} // namespace tabla_dinamica

Status CargaTablaDinamica(
    const QString &ruta, const QString &libro, const DatosTablaDinamica &datos)
{
    return tabla_dinamica::carga(ruta, libro, datos);
}

} // namespace kuz::stats
