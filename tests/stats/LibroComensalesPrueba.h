/*
 * Builds a minimal macro-enabled workbook in memory, writes it as a zip package, and reads single
 * XML parts back for comparison. The fields of the struct choose the variant; partes() turns them
 * into a map from part name to bytes, and escribe() zips that map with libzip. The free functions
 * know nothing of the zip: they take the bytes of one part already extracted. The map
 * formatosCelda() gives is keyed by the same indices that filasHoja() looks up for a cell's
 * format.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

#include <map>

namespace kuz::stats::prueba {

// A small site workbook of the diners and amounts: "Hoja1" shows the pivot table, "Hoja2" holds
// a sample row of old data and is the tab shown; a macro part that nothing may touch.
struct LibroComensales
{
    // Goes into the XML without escaping, so the name has to be free of ampersands, angle brackets
    // and double quotes; the same holds for `tabla`.
    QString hojaDatos = QStringLiteral("Hoja2");
    QString tabla = QStringLiteral("Tabla_Comensales_Importes");
    // False leaves out just the relationships part that ties a sheet to the pivot table. The table
    // and its cache stay in the package, but no sheet leads to them.
    bool conTabla = true;
    // Has no effect when conTabla is false, as it only picks which sheet's relationships part is
    // written.
    bool tablaEnDatos = false; // the pivot table on the data sheet itself
    // Shows in three places that must agree: the content type, the relationship rId5 and the part
    // itself.
    bool conCadenaCalculo = false; // a calculation chain naming a formula of the old data

    // Builds a new map at each call from the fields as they are then, so set them first. The keys
    // sort by name, which puts "[Content_Types].xml" at the head of the package.
    std::map<QString, QByteArray> partes() const
    {
        const QByteArray ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
        const QByteArray rel
            = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        const QByteArray tipo = rel + '/';
        std::map<QString, QByteArray> p;
        // The macroEnabled type of the workbook part is what marks the package as one with macros.
        // vbaProject.bin has no Override and gets its type from the Default for "bin".
        p[QStringLiteral("[Content_Types].xml")]
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
              "<Override PartName=\"/xl/workbook.xml\" "
              "ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
              "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
              "<Override PartName=\"/xl/pivotTables/pivotTable1.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml\"/>"
              "<Override PartName=\"/xl/pivotCache/pivotCacheDefinition1.xml\" "
              "ContentType=\"application/"
              "vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml\"/>"
            + (conCadenaCalculo ? QByteArray("<Override PartName=\"/xl/calcChain.xml\" "
                                             "ContentType=\"application/vnd.openxmlformats-"
                                             "officedocument.spreadsheetml.calcChain+xml\"/>")
                                : QByteArray())
            + "</Types>";
        p[QStringLiteral("_rels/.rels")]
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"><Relationship Id=\"rId1\" Type=\""
            + tipo + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
        // activeTab counts from 0, so 1 is the second sheet, the data one. The r:id values are
        // resolved through the relationships part below, so the two have to change together.
        p[QStringLiteral("xl/workbook.xml")]
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\""
            + ns + "\" xmlns:r=\"" + rel
            + "\"><bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>"
              "<sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\""
            + hojaDatos.toUtf8()
            + "\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"
              "<pivotCaches><pivotCache cacheId=\"1\" r:id=\"rId3\"/></pivotCaches></workbook>";
        // Targets are relative to xl/. rId1 to rId3 are named in workbook.xml; the styles and the
        // calculation chain are told by their type alone.
        p[QStringLiteral("xl/_rels/workbook.xml.rels")]
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\">"
              "<Relationship Id=\"rId1\" Type=\""
            + tipo
            + "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\""
            + tipo
            + "worksheet\" Target=\"worksheets/sheet2.xml\"/><Relationship Id=\"rId3\" Type=\""
            + tipo
            + "pivotCacheDefinition\" Target=\"pivotCache/pivotCacheDefinition1.xml\"/>"
              "<Relationship Id=\"rId4\" Type=\""
            + tipo + "styles\" Target=\"styles.xml\"/>"
            + (conCadenaCalculo ? "<Relationship Id=\"rId5\" Type=\"" + tipo
                        + "calcChain\" Target=\"calcChain.xml\"/>"
                                : QByteArray())
            + "</Relationships>";
        // The entry names B2 of sheet 2, the cell that holds A2+1 below. Once that row is
        // replaced, it points at a formula that is gone.
        if (conCadenaCalculo)
            p[QStringLiteral("xl/calcChain.xml")]
                = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<calcChain "
                  "xmlns=\""
                + ns + "\"><c r=\"B2\" i=\"2\"/></calcChain>";
        // Two cell formats: index 0 without a numFmtId and index 1 with 4. The xf inside
        // cellStyleXfs is not one of them, and formatosCelda() has to pass over it.
        p[QStringLiteral("xl/styles.xml")]
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet xmlns=\""
            + ns
            + "\"><fonts count=\"1\"><font/></fonts><fills count=\"1\"><fill/></fills>"
              "<borders count=\"1\"><border/></borders><cellStyleXfs count=\"1\"><xf/>"
              "</cellStyleXfs><cellXfs count=\"2\"><xf xfId=\"0\"/><xf numFmtId=\"4\" "
              "xfId=\"0\"/></cellXfs></styleSheet>";
        p[QStringLiteral("xl/worksheets/sheet1.xml")]
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\""
            + ns + "\"><sheetData/></worksheet>";
        if (conTabla)
            p[tablaEnDatos ? QStringLiteral("xl/worksheets/_rels/sheet2.xml.rels")
                           : QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels")]
                = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                  "relationships\"><Relationship Id=\"rId1\" Type=\""
                + tipo + "pivotTable\" Target=\"../pivotTables/pivotTable1.xml\"/></Relationships>";
        // filasHoja() reads this sheet as "Viejo" and "7|8": the text is inline, and of the
        // formula cell the stored value counts, not the formula.
        p[QStringLiteral("xl/worksheets/sheet2.xml")]
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\""
            + ns
            + "\"><dimension ref=\"A1:B2\"/><sheetViews><sheetView tabSelected=\"1\" "
              "workbookViewId=\"0\"/></sheetViews><sheetData><row r=\"1\"><c r=\"A1\" "
              "t=\"inlineStr\"><is><t>Viejo</t></is></c></row><row r=\"2\"><c r=\"A2\"><v>7</v>"
              "</c><c r=\"B2\"><f>A2+1</f><v>8</v></c></row></sheetData></worksheet>";
        // cacheId 1 is the number workbook.xml gives the cache, and has to stay equal to it.
        p[QStringLiteral("xl/pivotTables/pivotTable1.xml")]
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<pivotTableDefinition xmlns=\""
            + ns + "\" name=\"" + tabla.toUtf8()
            + "\" cacheId=\"1\" dataCaption=\"Valores\"><location ref=\"A3:B5\" "
              "firstHeaderRow=\"1\" firstDataRow=\"1\" firstDataCol=\"1\"/>"
              "<pivotFields count=\"1\"><pivotField showAll=\"0\"/></pivotFields>"
              "</pivotTableDefinition>";
        p[QStringLiteral("xl/pivotTables/_rels/pivotTable1.xml.rels")]
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"><Relationship Id=\"rId1\" Type=\""
            + tipo
            + "pivotCacheDefinition\" Target=\"../pivotCache/pivotCacheDefinition1.xml\"/>"
              "</Relationships>";
        // The cache describes the old data: one record, the range A1:B2, the single field "Viejo",
        // and no refresh on opening.
        p[QStringLiteral("xl/pivotCache/pivotCacheDefinition1.xml")]
            = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<pivotCacheDefinition xmlns=\""
            + ns + "\" xmlns:r=\"" + rel
            + "\" refreshOnLoad=\"0\" recordCount=\"1\"><cacheSource type=\"worksheet\">"
              "<worksheetSource ref=\"A1:B2\" sheet=\"Hoja2\"/></cacheSource>"
              "<cacheFields count=\"1\"><cacheField name=\"Viejo\" numFmtId=\"0\"><sharedItems/>"
              "</cacheField></cacheFields></pivotCacheDefinition>";
        // The length is given because the bytes hold a zero: 15 letters, the zero and two more
        // make 18. Without it the array would end after the letters.
        p[QStringLiteral("xl/vbaProject.bin")] = QByteArray("MacroCargaDatos\0\x01\x02", 18);
        return p;
    }

    // Writes the workbook at `ruta`; false when it cannot.
    bool escribe(const QString &ruta) const
    {
        int error = 0;
        // ZIP_TRUNCATE empties an archive already at that path, so no part of an earlier one
        // remains.
        zip_t *z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!z)
            return false;
        const auto p = partes(); // the buffers live until the file is written
        for (const auto &[nombre, contenido] : p) {
            // The final 0 leaves the buffer's ownership with `p`: libzip does not free it, and
            // reads it when the archive is closed.
            zip_source_t *s
                = zip_source_buffer(z, contenido.constData(), zip_uint64_t(contenido.size()), 0);
            if (!s || zip_file_add(z, nombre.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
                // Discarding gives up the archive without writing it, so no half filled workbook
                // is left behind.
                zip_discard(z);
                return false;
            }
        }
        // The archive is written here, so a full disk or a path that cannot be written may show up
        // only in this result.
        return zip_close(z) == 0;
    }
};

// The rows of a sheet part, each "A|B|...": a text as it stands, a number as its value; with
// `estilos`, a cell with a format is "value@format" where `estilos` maps the format's index.
inline QStringList filasHoja(const QByteArray &xml, const QMap<QString, QString> &estilos = {})
{
    QStringList filas;
    QStringList fila;
    // The style index of the cell being read, set anew at each cell and empty when it has none.
    // With style 1 and `estilos` mapping "1" to "4", a 7 reads "7@4"; an index not in the map
    // leaves nothing after the @.
    QString estilo;
    // Malformed XML ends the loop as well, and the rows closed until then are returned.
    for (QXmlStreamReader r(xml); !r.atEnd();) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("c"))
            estilo = r.attributes().value(QLatin1String("s")).toString();
        else if (t == QXmlStreamReader::StartElement
            && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t")))
            fila << r.readElementText()
                    + (estilo.isEmpty() ? QString() : u'@' + estilos.value(estilo));
        else if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("row")) {
            // A cell without a value adds nothing, so the rest of its row moves left: values in
            // columns A and C read "a|c". A row without cells gives an empty text.
            filas << fila.join(u'|');
            fila.clear();
        }
    }
    return filas;
}

// The number formats of a styles part's cell formats, by index.
inline QMap<QString, QString> formatosCelda(const QByteArray &xml)
{
    // The key is the size before the insertion, so it counts up from "0"; the styles part above
    // gives "0" with an empty text and "1" with "4". Keys sort as text, "10" before "2", so look
    // formats up by key.
    QMap<QString, QString> formatos;
    // True between the start and the end of cellXfs, which keeps out the xf elements of other
    // lists.
    bool dentro = false;
    for (QXmlStreamReader r(xml); !r.atEnd();) {
        const auto t = r.readNext();
        if (r.name() == QLatin1String("cellXfs"))
            dentro = t == QXmlStreamReader::StartElement;
        else if (dentro && t == QXmlStreamReader::StartElement && r.name() == QLatin1String("xf"))
            formatos.insert(QString::number(formatos.size()),
                r.attributes().value(QLatin1String("numFmtId")).toString());
    }
    return formatos;
}

// The attribute `atributo` of the first element `elemento` of a part; "-" when there is none.
inline QString atributoXml(const QByteArray &xml, const char *elemento, const char *atributo,
    const char *conNombre = nullptr)
{
    // The first element that fits decides: if it lacks the attribute the answer is "-", and no
    // later one is tried. Elements go by their local name but attributes by the name with its
    // prefix: for the sheet "Hoja1" of workbook.xml, "r:id" gives "rId1".
    for (QXmlStreamReader r(xml); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String(elemento)
            && (!conNombre
                || r.attributes().value(QLatin1String("name")) == QLatin1String(conNombre)))
            return r.attributes().hasAttribute(QLatin1String(atributo))
                ? r.attributes().value(QLatin1String(atributo)).toString()
                : QStringLiteral("-");
    return QStringLiteral("-");
}

} // namespace kuz::stats::prueba
