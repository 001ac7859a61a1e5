// The requests of a voucher window for the serials, lots and positions of a
// line: they fill an entry window, show it and read its lists back.
#include "voucher/clscmncptes.h"
#include "voucher/unallamada.h"

#include "core/configuracion.h"
#include "db/db_dll.h"
#include "db/db_texto.h"
#include "db/modglobal_db.h"
#include "platform/kapores2/funciones.h"
#include "platform/legacy/errortrap.h"
#include "platform/legacy/strings.h"
#include "platform/legacy/variant.h"
#include "platform/ui/msflexgrid.h"
#include "voucher/columnas.h"
#include "voucher/lots/frmcargalotesyseries.h"
#include "voucher/lots/frmloteyposicion.h"

#include <QLabel>

#include <algorithm>
#include <functional>

using legacy::Trim;

namespace {

// The request's window is unloaded and released however the request ends.
template <class Form>
struct LiberaAlSalir {
    ui::DefaultInstance<Form>& instancia;
    ~LiberaAlSalir() { instancia.release(); }
};

legacy::ErrorTrap TrampaPedido()
{
    return legacy::ErrorTrap(QStringLiteral("PideSerieLote"), ModGlobal::gDB().errorHandler());
}

// The window filled by `llena`, loaded, labelled and shown by `muestra`;
// false when the error box left the request on the way.
template <class Form>
bool Muestra(Form& frm, legacy::ErrorTrap& trap, const std::function<void()>& llena, const QString& rotulo,
             const std::function<void()>& muestra)
{
    trap(llena);
    trap([&] { frm.CargaDatos(); });
    trap([&] { frm.lblArticulo->setText(rotulo); });
    trap(muestra);
    return !trap.left();
}

// The two lists an entry window hands back, trimmed: the accepted ones, or
// after a cancel the line's earlier ones.
void Devuelve(legacy::ErrorTrap& trap, bool aceptado, const QString& uno, const QString& unoAnt, QString& unoNvo,
              const QString& otro, const QString& otroAnt, QString& otroNvo, bool* Aceptado)
{
    trap([&] {
        unoNvo = Trim(aceptado ? uno : unoAnt);
        otroNvo = Trim(aceptado ? otro : otroAnt);
        if (Aceptado) *Aceptado = aceptado;
    });
}

// A request of one entry window for a line's two lists: none for a zero
// quantity; else the window filled by `llena`, shown modal, and its lists
// `uno` and `otro` handed back.
template <class Form>
void PideDosListas(ui::DefaultInstance<Form>& frm, double Cantidad, const QString& rotulo,
                   const std::function<void()>& llena, QString Form::*uno, const QString& unoAnt, QString& unoNvo,
                   QString Form::*otro, const QString& otroAnt, QString& otroNvo, bool* Aceptado)
{
    if (Aceptado) *Aceptado = false;
    if (Cantidad == 0) {
        unoNvo.clear();
        otroNvo.clear();
        return;
    }
    LiberaAlSalir<Form> libera{frm};
    legacy::ErrorTrap trap = TrampaPedido();
    if (Muestra(*frm, trap, llena, rotulo, [&] { frm->ShowModal(); }))
        Devuelve(trap, frm->Aceptado, (*frm).*uno, unoAnt, unoNvo, (*frm).*otro, otroAnt, otroNvo, Aceptado);
}

// A request refused because another is under way answers as a cancel: the
// line's earlier lists.
void ComoCancelada(const QString& unoAnt, QString& unoNvo, const QString& otroAnt, QString& otroNvo, bool* Aceptado)
{
    unoNvo = Trim(unoAnt);
    otroNvo = Trim(otroAnt);
    if (Aceptado) *Aceptado = false;
}

// The grid's lines of the article, each handed to `linea` by its row. Codes
// are compared trimmed, as the grid's duplicate search compares them: a
// code typed with a blank around it is the same article. With a deposit,
// only the lines that leave from it (a line that names no deposit of its
// own counts against any).
void LineasDelArticulo(ui::MSFlexGrid* Grilla, const QString& Articulo, const QString* Deposito,
                       const std::function<void(long fila)>& linea)
{
    if (!Grilla) throw legacy::VbError(91);
    for (long r = 1; r < Grilla->Rows(); ++r) {
        if (legacy::StrComp(Trim(Grilla->TextMatrix(r, 0)), Trim(Articulo), legacy::vbTextCompare) != 0) continue;
        const QString deposito = Trim(Grilla->TextMatrix(r, 6));
        if (Deposito && !deposito.isEmpty() &&
            legacy::StrComp(kapores2::Funciones::RellenaCodigo(deposito, 4), *Deposito, legacy::vbTextCompare) != 0)
            continue;
        linea(r);
    }
}

// The lots and quantities lists of the grid's lines of the article, joined.
void JuntaLotesEnGrilla(ui::MSFlexGrid* Grilla, const QString& Articulo, const QString* Deposito, QString& LotesEnGrid,
                        QString& CantidadesEnGrid)
{
    LotesEnGrid.clear();
    CantidadesEnGrid.clear();
    auto junta = [](QString& juntos, const QString& celda) { juntos += juntos.isEmpty() ? celda : celda.mid(1); };
    LineasDelArticulo(Grilla, Articulo, Deposito, [&](long r) {
        junta(LotesEnGrid, Grilla->TextMatrix(r, columnas::Lotes));
        junta(CantidadesEnGrid, Grilla->TextMatrix(r, columnas::Series));
    });
}

// The serials the grid's lines of the article name, as a list, less the
// line's own earlier ones (each once). A line's serials are read from its
// two cells in the form they are stored in: column 25's items, or where its
// lots were picked from stock the serial part of each column-24 item taken;
// the line's own, from its earlier lists the same way.
QString SeriesDeOtrasLineas(ui::MSFlexGrid* Grilla, const QString& Articulo, const QString& SerieAnt,
                            const QString& LoteAnt)
{
    QStringList series, propias;
    const auto deLinea = [](const QString& lotes, const QString& cantidades, QStringList& en) {
        QString porUnidad, seriesPorUnidad;
        QStringList items;
        lots::ListasPorUnidad(lotes, cantidades, porUnidad, seriesPorUnidad);
        ClsCmnCptes::DescomponeSerieLote(seriesPorUnidad, items);
        for (qsizetype i = 0; i + 1 < items.size(); ++i)
            if (!Trim(items[i]).isEmpty())
                en << items[i];
    };
    LineasDelArticulo(Grilla, Articulo, nullptr, [&](long r) {
        deLinea(Grilla->TextMatrix(r, columnas::Lotes), Grilla->TextMatrix(r, columnas::Series), series);
    });
    deLinea(LoteAnt, SerieAnt, propias);
    for (qsizetype i = 0; i < propias.size(); ++i) {
        const auto propia = std::find_if(series.begin(), series.end(),
                                         [&](const QString& s) { return db_texto::Iguales(Trim(s), Trim(propias[i])); });
        if (propia != series.end()) series.erase(propia);
    }
    return series.isEmpty() ? QString() : u'|' + series.join(u'|') + u'|';
}

}  // namespace

void ClsCmnCptes::PideSerieLote(const QString& Articulo, double Cantidad, const QString& SerieAnt,
                                const QString& LoteAnt, QString& SerieNvo, QString& LoteNvo, bool Serie, bool Lote,
                                bool Talle, bool* Aceptado, ui::MSFlexGrid* Grilla)
{
    const UnaLlamada turno(*this, Grilla);
    if (!turno.concedida())
        return ComoCancelada(SerieAnt, SerieNvo, LoteAnt, LoteNvo, Aceptado);
    auto& frm = lots::frmCargaLotesySeries();
    PideDosListas(
        frm, Cantidad, Articulo,
        [&] {
            frm->Cantidad = Cantidad;
            frm->EsSerie = Serie;
            frm->EsLote = Lote;
            frm->EsTalle = Talle;
            frm->Articulo = Articulo;
            frm->SeriesAnteriores = SerieAnt;
            frm->LotesAnteriores = LoteAnt;
            if (Grilla && Serie) frm->SeriesDeOtrasLineas = SeriesDeOtrasLineas(Grilla, Articulo, SerieAnt, LoteAnt);
        },
        &lots::FrmCargaLotesySeries::Series, SerieAnt, SerieNvo, &lots::FrmCargaLotesySeries::Lotes, LoteAnt, LoteNvo,
        Aceptado);
}

void ClsCmnCptes::PideSerieLote_Salidas(ui::MSFlexGrid* Grilla, const QString& Articulo, const QString& Descripcion,
                                        double& Cantidad, const QString& SeriesLoteAnt, const QString& CantidadANT,
                                        QString& SeriesLoteNvo, QString& CantidadesNvo, bool Lote, bool Serie,
                                        bool Talle, QString* Deposito, bool MostrarForm, bool* Aceptado)
{
    const UnaLlamada turno(*this, Grilla);
    if (!turno.concedida())
        return ComoCancelada(SeriesLoteAnt, SeriesLoteNvo, CantidadANT, CantidadesNvo, Aceptado);
    if (Aceptado) *Aceptado = false;
    QString sinDeposito;
    QString& deposito = Deposito ? *Deposito : sinDeposito;
    legacy::ErrorTrap trap = TrampaPedido();
    trap([&] {
        QString aux;
        if (deposito.isEmpty()) deposito = ModGlobal::Cfg(QStringLiteral("DepositoDefault"), aux, QStringLiteral("DATOS"));
    });
    if (trap.left() || Cantidad == 0) return;
    auto& frm = lots::frmCargaLotesySeries();
    LiberaAlSalir<lots::FrmCargaLotesySeries> libera{frm};
    trap([&] {
        frm->Cantidad = Cantidad;
        frm->Articulo = Articulo;
        frm->EsConsultaDeSerieLote = true;
        frm->EsLote = Lote;
        frm->EsSerie = Serie;
        frm->EsTalle = Talle;
        frm->Deposito = kapores2::Funciones::RellenaCodigo(Trim(deposito), 4);
        frm->Lotes = SeriesLoteAnt;
        frm->Series = CantidadANT;
    });
    trap([&] { JuntaLotesEnGrilla(Grilla, Articulo, &frm->Deposito, frm->LotesExistentes, frm->SeriesExistentes); });
    const bool mostrada = Muestra(
        *frm, trap, [&] {}, Articulo + QStringLiteral(" - ") + Descripcion, [&] {
            frm->MostrarForm = MostrarForm;
            if (MostrarForm)
                frm->ShowModal();
            else
                frm->CmdAceptar_Click();
        });
    if (!mostrada) return;
    // The window's lists: the accepted ones, or after a cancel the earlier
    // ones it was given.
    trap([&] {
        SeriesLoteNvo = frm->Lotes;
        CantidadesNvo = frm->Series;
        Cantidad = frm->Cantidad;
        if (Aceptado) *Aceptado = frm->Aceptado;
    });
}

void ClsCmnCptes::CuentaLotesEnGrilla(ui::MSFlexGrid* Grilla, const QString& Articulo, QString& LotesEnGrid,
                                      QString& CantidadesEnGrid)
{
    JuntaLotesEnGrilla(Grilla, Articulo, nullptr, LotesEnGrid, CantidadesEnGrid);
}

void ClsCmnCptes::PidePosicionLote(const QString& Articulo, const QString& IdUnidad, double Cantidad,
                                   const QString& Deposito, const QString& PosicionAnt, const QString& LoteAnt,
                                   QString& PosicionNVO, QString& LoteNvo, bool Posicion, bool Lote, bool* Aceptado)
{
    const UnaLlamada turno(*this, nullptr);
    if (!turno.concedida())
        return ComoCancelada(PosicionAnt, PosicionNVO, LoteAnt, LoteNvo, Aceptado);
    auto& frm = lots::frmLoteyPosicion();
    PideDosListas(
        frm, Cantidad, Articulo,
        [&] {
            frm->Cantidad1 = Cantidad;
            frm->EsConsultaDePosicionLote = !PosicionAnt.isEmpty() || !LoteAnt.isEmpty();
            frm->EsPosicion = Posicion;
            frm->EsLote = Lote;
            frm->IUNIDAD = IdUnidad;
            frm->Articulo = Articulo;
            frm->Deposito = Deposito;
            frm->PosicionesAnteriores = PosicionAnt;
            frm->LotesAnteriores = LoteAnt;
            // The request hands back the lists, never the quantity: a sum
            // other than the line's is not offered as a new quantity the
            // line could not take; the window asks for the line's sum.
            frm->AjustaCantidad = false;
        },
        &lots::FrmLoteyPosicion::Posiciones, PosicionAnt, PosicionNVO, &lots::FrmLoteyPosicion::Lotes, LoteAnt, LoteNvo,
        Aceptado);
}
