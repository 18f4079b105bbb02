// A press on the options page and the dialog's accept and apply: the option recorded as text
// for the product's line, booked as a line of its own, or an article of the group booked.
#include "sales/dialogs/frmAtrib.h"

#include "data/lookups/Catalogo.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/dialogs/frmAtribM.h"
#include "sales/panel/ArraysBotones.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>

namespace kuz::sales {

using namespace platform;

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

bool opcionesComoLineas()
{
    return terminal::Param.lMuestraAtributosGrid != u"0";
}

} // namespace

void frmAtrib::lBoton_Click(int indice)
{
    if (indice < 0 || indice >= bBoton.count())
        return;
    if (!opcionesComoLineas() || !lBoton(indice)->text().isEmpty())
        bBoton_Click(indice);
    cUnidadPlato->setText(QStringLiteral("1"));
    // A mixer press has applied and closed the window already: applied once, the mixer's
    // caption stays in cAtributo.
    if (lCombinados)
        return;
    if (opcionesComoLineas() && terminal::Param.lCargaSolo1Atributo != 0) {
        if (fKUZ *v = pantallaVentas(frm))
            fallo(v->Data1->refresh());
        bAceptar_Click();
    }
}

void frmAtrib::bBoton_Click(int indice)
{
    if (indice < 0 || indice >= bBoton.count())
        return;
    fKUZ *v = pantallaVentas(frm);
    // The catalogue configures a product's options with no sales screen open: the steps that
    // write there are left out.
    if (!v && !lModi)
        return;
    const auto i = size_t(indice);
    marca(indice);
    const int c = OpcionSelIdCategoria[i];
    const int p = OpcionSelIdProducto[i];
    const QString caption = lBoton(indice)->text();

    if (v && v->cDescLibre && !v->cDescLibre->isEmpty())
        v->cDescLibre2 = v->cDescLibre;
    if (lCombinados && !caption.isEmpty())
        eligeCombinado(indice);
    auto suplemento = data::SuplementoMenuProducto(c, p);
    if (!fallo(suplemento))
        Suplemento = *suplemento;
    // An option of no product of its own is priced by its own row (Atributos.Precio).
    const bool propia = c == 0 && p == 0 && !lCombinados && !lEsGrupoArticulos;
    if (propia && !opcionesComoLineas() && !lModi && !caption.isEmpty())
        m_precioPropias = m_precioPropias + OpcionSuplemento[i];
    if (v) {
        preguntaPersona(*v);
        if (v->nPosPlato->caption().isEmpty())
            v->nPosPlato->setCaption(QStringLiteral("0"));
    }
    int orden = 0;
    for (int k = 0; k < 5; ++k)
        if (bOrden(k)->value())
            orden = k + 1;
    if (lModi) {
        editaOpcion(indice);
        if (v)
            abreOpcionesDeOpcion(*v, indice, c, p, orden);
        // The return from the editor marked the first key: the key pressed stays the one that
        // "Eliminar" empties.
        marca(indice);
        return;
    }
    cElección->setCaption(lBoton(indice)->text() + kFinLinea);
    cEleccion2->setCaption(cEleccion2->caption() + lBoton(indice)->text() + kFinLinea);

    if (lEsGrupoArticulos) {
        v->InsertaArticuloGrupo(c, p, idMenuLlamador(frm), callerName(), false);
    } else if (opcionesComoLineas() && !lCombinados) {
        reservaOpcion(*v, indice, c, p, orden);
    } else if (lCombinados) {
        bAceptar_Click();
        accept();
    }
    if (m_limiteExcedido) {
        m_limiteExcedido = false;
        return;
    }
    abreOpcionesDeOpcion(*v, indice, c, p, orden);
    if (lEsGrupoArticulos)
        accept();
}

// The person the dish is for, where the department asks for it.
void frmAtrib::preguntaPersona(fKUZ &v)
{
    if (!terminal::lPreguntaPosicionPlato)
        return;
    bool pregunta = false;
    if (terminal::Param.lMuestraBotonDesactivaAsignaPersona != 0)
        pregunta = !v.SSDesactivaPersona->value();
    else if (terminal::Param.lDesactivaAsignaPersonaMenus != 0 && !lEsMenu)
        pregunta = true;
    if (!pregunta)
        return;
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = this;
    teclado->oControl = v.nPosPlato;
    teclado->setWindowTitle(QStringLiteral("Asigna Plato a Persona"));
    Modal::run(*teclado);
}

// The option as a line of its own under the opener's menu line.
void frmAtrib::reservaOpcion(fKUZ &v, int indice, int c, int p, int orden)
{
    std::optional<fKUZ::OpcionPropia> propia;
    if (c == 0 && p == 0)
        propia = fKUZ::OpcionPropia { lBoton(indice)->text(), OpcionSuplemento[size_t(indice)] };
    const QString llamador = callerName();
    QString persona = v.nPosPlato->caption();
    const int unidades = qRound(cUnidadPlato->text().trimmed().toDouble());
    auto lineaActual = [&v]() { return v.Data1->value(QStringLiteral("ID")).toLongLong(); };
    if (llamador != u"fKUZ" && llamador != u"frmAtrib") {
        // Booked with the units box's number as on the sales screen: a dish of no units would
        // leave its price off the bill. An opener that booked the product's line first (the
        // search) keeps the options under that line.
        if (idMenuLlamador(frm) == 0)
            ponIdMenuLlamador(frm, lineaActual());
        QString nadie;
        v.InsertaPlatoMenu(c, p, idMenuLlamador(frm), llamador, true, Suplemento, orden, unidades,
            nadie, std::nullopt, propia);
        return;
    }
    qint64 menu = idMenuLlamador(frm);
    if (menu == 0) {
        menu = lineaActual();
        ponIdMenuLlamador(frm, menu);
        v.InsertaPlatoMenu(
            c, p, menu, llamador, true, Suplemento, orden, unidades, persona, std::nullopt, propia);
        return;
    }
    std::optional<int> limite;
    if (terminal::Param.lCompruebaSiLimitePlatos != 0) {
        limite = cLimitePlatos;
        // Counted again with the insert: this first reading spares a question about a dish
        // that cannot be booked.
        auto siguiente = data::SiguientePlatoMenu(int(menu));
        if (!fallo(siguiente) && cLimitePlatos < *siguiente) {
            avisaLimite();
            return;
        }
    }
    if (v.InsertaPlatoMenu(
            c, p, menu, llamador, false, Suplemento, orden, unidades, persona, limite, propia)
        == fKUZ::ReservaPlato::Excedido)
        avisaLimite();
}

void frmAtrib::avisaLimite()
{
    m_limiteExcedido = true;
    common::MuestraAviso(QStringLiteral("CANTIDAD DE PLATOS EXCEDIDA!"),
        QStringLiteral("NO SE PUEDE CARGAR MAS PLATOS"), QStringLiteral("Falso"));
}

// An option that has options of its own opens them on their own page.
void frmAtrib::abreOpcionesDeOpcion(fKUZ &v, int indice, int c, int p, int orden)
{
    auto tiene = data::TieneAtributos(c, p);
    if (fallo(tiene) || !*tiene)
        return;
    // The page of an option's options offers no deeper level: it would be this window.
    if (qobject_cast<frmAtribM *>(this))
        return;
    Forms::unload<frmAtribM>();
    auto *d = Forms::get<frmAtribM>();
    d->frm = &v;
    d->cCódigo->setCaption(QString::number(p));
    if (orden >= 1 && orden <= 5)
        d->bOrden(orden - 1)->setValue(true);
    d->cDesc->setCaption(lBoton(indice)->text());
    d->bMuestra->setStyleSheet(bBoton(indice)->styleSheet());
    d->lMuestra->setStyleSheet(lBoton(indice)->styleSheet());
    d->lMuestra->setText(lBoton(indice)->text());
    d->cCategoría = c;
    d->lModi = false;
    Modal::run(*d);
    Forms::unload<frmAtribM>();
}

void frmAtrib::abreSobreTecla(DialogoOpciones &llamador, int indice, int categoria, int producto)
{
    Forms::unload<frmAtrib>();
    auto *d = Forms::get<frmAtrib>();
    d->frm = &llamador;
    d->cCódigo->setCaption(QString::number(producto));
    d->cDesc->setCaption(llamador.lBoton(indice)->text());
    d->bMuestra->setStyleSheet(llamador.bBoton(indice)->styleSheet());
    d->lMuestra->setStyleSheet(llamador.lBoton(indice)->styleSheet());
    d->lMuestra->setText(llamador.lBoton(indice)->text());
    d->cCategoría = categoria;
    d->lModi = false;
    Modal::run(*d);
    Forms::unload<frmAtrib>();
}

void frmAtrib::cUnidadPlato_Click()
{
    auto *teclado = Forms::get<dialogs::frmNum>();
    teclado->frm = this;
    teclado->oControl = cUnidadPlato;
    Modal::run(*teclado);
}

void frmAtrib::cElección_Click()
{
    if (common::PreguntaMensaje(QStringLiteral("¿Desea eliminar la selección?"), 32,
            QStringLiteral("Eliminar la selección"))
        == -1)
        cElección->setCaption(QString());
}

bool frmAtrib::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cUnidadPlato && event->type() == QEvent::MouseButtonPress) {
        cUnidadPlato_Click();
        return true;
    }
    return DialogoOpciones::eventFilter(watched, event);
}

void frmAtrib::bAceptar2_Click()
{
    if (lModi) {
        // A page that could not be saved stays open, to try again or cancel.
        if (guardaConfiguracion())
            accept();
        return;
    }
    if (!opcionesComoLineas()) {
        if (callerName() == u"frmProd") {
            bAceptar_Click();
        } else if (fKUZ *v = pantallaVentas(frm)) {
            v->cAtributo = cEleccion2->caption();
            v->Suplemento = Suplemento + m_precioPropias;
        }
    }
    accept();
}

void frmAtrib::bAceptar_Click()
{
    if (lModi) {
        guardaConfiguracion();
        return;
    }
    fKUZ *v = pantallaVentas(frm);
    if (v && EsMaestro) {
        if (!cElección->caption().isEmpty()) {
            // The line goes to the kitchen again with its new options.
            auto r = terminal::ConexionBD().exec(
                QStringLiteral("UPDATE TiraAbierta SET Atributo = ?, lImpreso = 0 WHERE ID = ? "
                               "AND Departamento = ?"),
                { cElección->caption(), nIdLinea, v->cCodDpto->caption().trimmed().toInt() });
            if (!fallo(r) && *r == 0)
                fallo(QStringLiteral("La línea ya no existe"));
        }
    } else if (v) {
        v->cAtributo = cElección->caption();
        if (m_mezcla)
            aplicaCombinado(*v);
        else if (!Suplemento.isZero())
            v->Suplemento = Suplemento;
    }
    EsMaestro = false;
}

} // namespace kuz::sales
