#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The product's record as the products window keeps it: the 73 columns of its save, read and
// written through one column table (FichaProducto.cpp).
namespace kuz::data {

using platform::Importe;

struct FichaProducto
{
    int idProducto = 0;
    int idCategoria = 0;
    QString descripcion;
    std::array<Importe, 9> precios {}; // Precio, Precio1 .. Precio8
    Importe precioCoste;
    Importe precioChupito;
    Importe precioCopa;
    Importe precioBotella;
    Importe importeCombinado;
    bool agrupar = false;
    bool unidadCompra = false;
    bool noImprimir = false;
    bool personalizado = false;
    bool compuesto = false;
    bool descLibre = false;
    bool precioLibre = false;
    int cTexto = 15;
    int cFondo = 0;
    int tipo = 0; // 0 food, 1 drink, 2 split by the percentages
    Importe porComida;
    Importe porBebida;
    Importe porOtros;
    bool imprimeCocina = false;
    // Kitchen printers 1 to 9; the first one blank is stored as Null.
    std::array<QString, 9> impresoras;
    int dptoDest = 0;
    bool actComen = false;
    bool tieneImagen = false;
    QString imagen;
    bool menuAbonado = false;
    QString descripcioIngles;
    QString descripcioFrances;
    QString descripcioAleman;
    bool esCombo = false;
    bool obligaDescripcion = false;
    QDate fechaAlta; // written by the insert only
    QDate fechaModificado;
    Importe importeCombinadoFijo;
    bool tarifaFija = false;
    Importe suplementoMenu;
    bool activoSelecTarifas = false;
    bool noVisible = false;
    Importe costeChupito;
    Importe costeCopa;
    Importe costeBotella;
    QString codigoBarras;
    bool enviaPredCocina = false;
    std::optional<int> unidadMedida; // Unidad_Medida.ID; none means "<Sin Asignar>"
    Importe precioKG;
    bool esCombinadoEspecial = false;
    bool desactivado = false;
    bool esGrupoArticulos = false;
    int ordenPlatoCocina = 0;
    bool noEnviaConsumo = false;
    int limitePlatos = 0;
    bool cargaPlatosMenu = false;
    bool esPlatoMenu = false;
    bool resaltaTicket = false;

    friend bool operator==(const FichaProducto &, const FichaProducto &) = default;
};

// The product of that family and code, or nullopt when there is none. A Null reads as the
// record display shows it: amounts and whole numbers 0, flags false, texts empty, no unit, and
// a Null date as an invalid QDate (the window shows today's).
platform::Result<std::optional<FichaProducto>> LeeFichaProducto(
    platform::Db &db, int idCategoria, int idProducto);

// Inserts the record with its 73 columns. Only inside the caller's transaction.
platform::Status InsertaFichaProducto(platform::Db &db, const FichaProducto &ficha);

// Updates every column but Fecha_Alta of the row of the record's key; the number of rows
// changed (0 when another terminal deleted it). Only inside the caller's transaction.
platform::Result<int> ActualizaFichaProducto(platform::Db &db, const FichaProducto &ficha);

} // namespace kuz::data
