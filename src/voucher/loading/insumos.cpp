// The article lines into the articles grid: the line loop with the
// destination's line limit, and the first steps of one row (pending and
// applied quantities, the article's identity, quantities and prices).
#include "voucher/loading/carga.h"

#include "core/modglobal.h"
#include "db/db_dll.h"
#include "numbering/stock.h"
#include "platform/kapores2/funciones.h"
#include "platform/legacy/strings.h"
#include "platform/ui/dialogs.h"
#include "voucher/columnas.h"

#include <algorithm>

using kapores2::Funciones;
using legacy::Trim;
using legacy::Variant;
using namespace carga;

namespace {

bool EsProforma(const QString& tc) { return Iguales(tc, QStringLiteral("FP")) || Iguales(tc, QStringLiteral("NCFP")); }

}  // namespace

void CargaComprobante::CargaInsumos()
{
    if (trap.left())
        return;
    contador = 0;
    bool vacio = true;
    if (!paso([&] { vacio = rsInsumos->Bof(); }) || vacio)
        return;
    // The form's lines are those of the three grids: the lines they hold
    // already (this voucher's tasks, another voucher's lines) take their
    // share of the limit before the first article line, and so do the
    // voucher's other concepts, which load after its article lines and are
    // printed on the same form.
    paso([&] {
        long llenas = LineasEnGrillas();
        if (grilla3 && rsObserv && !rsObserv->Bof()) {
            for (rsObserv->MoveFirst(); !rsObserv->Eof(); rsObserv->MoveNext())
                if (!Texto(rsObserv, "Observacion").isEmpty() && !ObservacionSaltada())
                    ++llenas;
            rsObserv->MoveFirst();
        }
        if (llenas > 32767)
            throw legacy::VbError(6);
        contador = std::int16_t(llenas);
    });
    primeraFila = true;
    paso([&] {
        QHash<QString, int> ultima;
        for (rsInsumos->MoveFirst(); !rsInsumos->Eof(); rsInsumos->MoveNext())
            ultima.insert(Texto(rsInsumos, "IdArticulo").toUpper(), rsInsumos->AbsolutePosition());
        ultimasLineas = QSet<int>(ultima.cbegin(), ultima.cend());
        rsInsumos->MoveFirst();
    });
    // When the voucher does not fit the form, its lines with nothing pending
    // give their places to the others, as an order's received lines do, so
    // that a voucher loaded sheet by sheet reaches its last lines: the lines
    // that will take a place are counted first (with what each article has
    // applied shared out afresh afterwards, for the load).
    long colocables = 0;
    paso([&] {
        colocables = rsInsumos->RecordCount();
        sinPendientesFuera = DejaSinPendientes() && contador + colocables > LineasLimite;
    });
    if (sinPendientesFuera) {
        const QHash<QString, double> repartido = aplicadoRestante;
        for (paso([&] { rsInsumos->MoveFirst(); }); !trap.left();) {
            bool fin = true;
            paso([&] { fin = rsInsumos->Eof(); });
            if (fin)
                break;
            PendienteDeLinea();
            paso([&] {
                if (SinPendiente())
                    --colocables;
            });
            if (!paso([&] { rsInsumos->MoveNext(); }))
                break;
        }
        aplicadoRestante = repartido;
        paso([&] { rsInsumos->MoveFirst(); });
    }
    // The sheets the voucher needs are counted on the lines the grids hold
    // and the voucher's lines that take a place. An order being invoiced is
    // told so before its lines load, whenever they do not fit, and is
    // recorded as the one to invoice over several sheets (its received
    // lines are then left out). Any other load is told when the limit stops
    // it, below, so that no line stays out without a word; its box names the
    // voucher where an order's says "este pedido", since the window may hold
    // another one.
    int hojas = 0;
    auto avisaHojas = [&] {
        const QString que = PedidoAFactura ? QStringLiteral("facturar este pedido completo")
                                           : QStringLiteral("cargar completo el comprobante ") + Trim(TC) +
                                                 QStringLiteral(" ") + Trim(SucNroLetra);
        ui::MsgBox(QStringLiteral("Recuerde que para ") + que + QStringLiteral(" necesita ") + QString::number(hojas) +
                       QStringLiteral(" Hojas (El sistema tiene configurado ") + QString::number(LineasLimite) +
                       QStringLiteral(" por hoja)"),
                   ui::vbInformation + ui::vbOKOnly, QStringLiteral("Aviso al operador"));
    };
    bool avisado = false;
    paso([&] {
        const long lineas = contador + colocables;
        if (LineasLimite > 0) {
            hojas = int(lineas / LineasLimite);
            if (lineas % LineasLimite > 0)
                ++hojas;
        }
        if (colocables > 0 && lineas > LineasLimite && PedidoAFactura && LineasLimite != 9999 && LineasLimite != 0) {
            cls.NPP_Cliente = Crudo(rsCpte, "Cuenta").toString();
            cls.NPP_IDCpte = Crudo(rsCpte, "IdComprobante").toString();
            avisado = true;
            avisaHojas();
        } else {
            cls.NPP_Cliente.clear();
            cls.NPP_IDCpte.clear();
        }
    });

    bool limite = false;
    for (;;) {
        bool fin = false;
        if (!paso([&] { fin = rsInsumos->Eof(); }))
            return;
        if (fin)
            break;
        bool salta = false;
        paso([&] {
            salta = IgualNum(Crudo(rsInsumos, "Recepcion"), Variant(-999)) && !cls.NPP_Cliente.isEmpty();
        });
        if (!salta) {
            paso([&] {
                if (estadoUNegocio == 2)
                    primeraFila = true;
            });
            paso([&] {
                salta = !primeraFila && Programa("Solvarineta") &&
                        cls.ExisteEnGrid(grilla2, Funciones::ValorNoNulo(Crudo(rsInsumos, "IdArticulo")).toString());
            });
        }
        if (!salta) {
            PendienteDeLinea();
            paso([&] { salta = sinPendientesFuera && SinPendiente(); });
        }
        if (!salta) {
            paso([&] {
                if (primeraFila)
                    primeraFila = false;
                else
                    G2().setRows(G2().Rows() + 1);
            });
            paso([&] {
                if (contador == 32767)
                    throw legacy::VbError(6);
                ++contador;
            });
            // The line over the limit leaves its empty row as the entry row.
            if (contador > LineasLimite && LineasLimite > 0) {
                limite = true;
                if (!avisado)
                    paso(avisaHojas);
                break;
            }
            CargaFilaInsumo();
            if (trap.left())
                return;
        }
        if (!paso([&] { rsInsumos->MoveNext(); }))
            return;
    }
    // An entry row after the lines loaded; the row still waiting for a line
    // (none took a place) is that row already.
    if (!limite && !primeraFila)
        paso([&] { G2().setRows(G2().Rows() + 1); });
}

bool CargaComprobante::CargaFilaInsumo()
{
    filaFusion = -1;
    parteTomada = Variant(1);
    parteLinea = Variant(1);
    articuloHallado = false;
    bool sigue = true;
    PendientesEIdentidad(sigue);
    if (!sigue || trap.left())
        return false;
    CantidadesYPrecios();
    DatosArticulo();
    Importes();
    LotesEImpuestos();
    Completa();
    paso([&] { ModGlobal::gDB().CierraRecordset(rsArticulo); });
    return !trap.left();
}

namespace {

// The applications of the line's article made from this voucher; none is 0.
// They are read for the voucher loaded, as its own statements read it: its
// type and its complement. A delivery note and an order of the same number,
// or two complements of one number, each answer for what was applied of it
// alone; the applications view (VT_V_MV_INSUMOS_APLICACION) adds up both
// types and every complement of a number, so the rows are read here. As in
// the view, the article codes are compared trimmed: an application stored
// under the plain code counts with those under the padded one. What was
// applied to the delivered quantities (positive) and to the returned ones
// (negative) comes apart: first and second.
std::pair<double, double> AplicacionesDeLinea(CargaComprobante& c)
{
    RecordsetPtr rs;
    Abre(QStringLiteral("SELECT SUM(CASE WHEN CANTIDAD > 0 THEN CANTIDAD ELSE 0 END) AS CantidadAplicada, "
                        "SUM(CASE WHEN CANTIDAD < 0 THEN CANTIDAD ELSE 0 END) AS CantidadDevuelta "
                        "FROM MV_APLICACION WHERE TCO_ORIGEN = '") +
             Q(Funciones::RellenaCodigo(Trim(c.TC), 4)) + QStringLiteral("' AND IDComprobante_Origen = '") +
             Q(Trim(c.SucNroLetra)) + QStringLiteral("' AND IdComplemento_Origen = ") + c.Complemento +
             QStringLiteral(" AND LTRIM(RTRIM(IDARTICULO)) = '") + Q(Texto(c.rsInsumos, "IdArticulo")) +
             QStringLiteral("'"),
         rs);
    std::pair<double, double> total{0, 0};
    if (!rs->Eof()) {
        total.first = N(Funciones::ValorNoNulo(rs->Fields("CantidadAplicada").Value())).toDouble();
        total.second = N(Funciones::ValorNoNulo(rs->Fields("CantidadDevuelta").Value())).toDouble();
    }
    ModGlobal::gDB().CierraRecordset(rs);
    return total;
}

// What the receptions made from a purchase order brought in of the line's
// article: the stock rows naming the order as their origin (a return to the
// supplier naming it takes its quantity off). An order's number is the
// company's own, so the supplier does not enter.
double RecibidoDeLinea(CargaComprobante& c)
{
    RecordsetPtr rs;
    Abre(QStringLiteral("SELECT SUM(Cantidad) AS Cantidad FROM V_MV_STOCK WHERE IdComprobante_Origen = '") +
             Q(Trim(c.SucNroLetra)) + QStringLiteral("' AND Tc_Origen = '") +
             Q(Funciones::RellenaCodigo(Trim(c.TC), 4)) + QStringLiteral("' AND LTRIM(RTRIM(IdArticulo)) = '") +
             Q(Texto(c.rsInsumos, "IdArticulo")) + QStringLiteral("'"),
         rs);
    double total = 0;
    if (!rs->Eof())
        total = N(Funciones::ValorNoNulo(rs->Fields("Cantidad").Value())).toDouble();
    ModGlobal::gDB().CierraRecordset(rs);
    return total;
}

}  // namespace

void CargaComprobante::PendienteDeLinea()
{
    pendiente = 0;
    aplicado = 0;
    sobrante = 0;
    porAplicaciones = false;
    // The article's applied (or moved) quantity is the article's, whichever
    // line reads it: its lines take it once, in order, each up to its own
    // quantity, and keep the rest pending.
    const auto aplicaciones = [&](double cantidad) {
        const auto [entregado, devuelto] = AplicacionesDeLinea(*this);
        aplicado = AplicadoEnOrden(QStringLiteral("A"), entregado, cantidad, devuelto);
        porAplicaciones = true;
    };
    paso([&] {
        const QString tc = Trim(TC);
        const double cantidad = Leido(rsInsumos, "Cantidad").toDouble();
        // A voucher without a delivery run (Null) takes none of the rules
        // that ask for one, not even the one of run 0.
        const Variant reparto = Crudo(rsCpte, "IdReparto");
        const bool repartoMenosUno = IgualNum(reparto, Variant(-1));
        const QString codigo = Leido(rsInsumos, "IdArticulo").toString();
        const Variant preparada = Crudo(rsInsumos, "Cantidadpreparada");
        const auto tope = [&] {
            if (pendiente > cantidad)
                pendiente = cantidad;
        };
        // Of a delivery run: what the voucher's stock rows moved of the
        // article. A line of no or negative quantity keeps it whole pending.
        const auto delReparto = [&] {
            double movido = 0;
            cls.CantRepartoPend(TC, SucNroLetra, codigo, &movido, Complemento);
            aplicado = AplicadoEnOrden(QStringLiteral("M"), movido, cantidad);
            pendiente = cantidad - aplicado;
        };
        if ((Iguales(tc, QStringLiteral("RM")) || Iguales(tc, QStringLiteral("NP"))) && EntregaParcialRemito && !Compras &&
            !DescargaStockRemitos) {
            if (repartoMenosUno && Programa("Solvarineta")) {
                double movido = 0;
                pendiente = cls.CantRepartoPend(TC, SucNroLetra, codigo, &movido, Complemento);
                if (Iguales(TC, QStringLiteral("RM")) && cantidad < 0 && pendiente == 0) {
                    aplicado = 0;
                    pendiente = cantidad;
                } else {
                    aplicado = movido;
                }
            } else if (repartoMenosUno) {
                delReparto();
            } else {
                aplicaciones(cantidad);
            }
        } else if ((Iguales(tc, QStringLiteral("FP")) || Iguales(tc, QStringLiteral("FC"))) && !Compras) {
            pendiente = cantidad;
            // Outside a delivery run an invoice's lines are applied (credited)
            // by the vouchers made from it, as a delivery note's are: read
            // for every source type, so that a voucher loaded sheet by sheet
            // reaches its last lines.
            if (repartoMenosUno) {
                delReparto();
            } else {
                aplicaciones(cantidad);
                pendiente = cantidad - aplicado;
            }
        } else if (!Compras) {
            // Other types of a delivery run take their pending quantity as
            // the invoices do: capped at the line, shared over the lines.
            // Where neither the run nor a preparation tells it, the line's
            // applications do (a work order invoiced sheet by sheet).
            if (repartoMenosUno && !DescargaStockRemitos) {
                delReparto();
            } else if (repartoMenosUno && Iguales(TC, QStringLiteral("PR"))) {
                if (!preparada.IsNull()) {
                    pendiente = cantidad - preparada.toDouble();
                    tope();
                    aplicado = preparada.toDouble();
                } else {
                    aplicaciones(cantidad);
                    pendiente = cantidad - aplicado;
                }
            } else if (IgualNum(reparto, Variant(0))) {
                if (!preparada.IsNull()) {
                    if (N(Leido(rsInsumos, "CANTIDADAFACTURAR")) > legacy::Currency(0)) {
                        aplicado = cantidad - Leido(rsInsumos, "CANTIDADAFACTURAR").toDouble();
                        pendiente = cantidad - preparada.toDouble();
                    } else {
                        pendiente = cantidad - preparada.toDouble();
                        tope();
                        aplicado = preparada.toDouble();
                    }
                } else {
                    aplicaciones(cantidad);
                    pendiente = cantidad - aplicado;
                }
            } else {
                aplicaciones(cantidad);
            }
        } else if (Iguales(tc, QStringLiteral("OC")) && !esModificacion) {
            // A purchase order offers what is still to receive: ordered less
            // what the receptions made from it brought in, as the sales side
            // reads what was delivered. Where more was received than ordered
            // nothing is pending, and the surplus is no rest to apply either
            // (it is the reception's, not the order's). An order loaded to
            // be changed keeps its quantities.
            aplicado = AplicadoEnOrden(QStringLiteral("R"), RecibidoDeLinea(*this), cantidad);
            sobrante = 0;
            pendiente = cantidad - aplicado;
        }
    });
    paso([&] {
        if (Programa("QUELMONTARI_DASPEROLICA") && Iguales(TC, QStringLiteral("RM")) &&
            Iguales(CpteDestino, QStringLiteral("FC")) && !porAplicaciones)
            aplicaciones(Leido(rsInsumos, "Cantidad").toDouble());
    });
}

void CargaComprobante::PendientesEIdentidad(bool& sigue)
{
    const auto fin = [&] {
        sigue = false;
        if (contador != 0)
            --contador;
    };

    // An article standing on several lines of a delivery order is loaded on
    // each of them: the lines share what the article has pending
    // (PendienteDeLinea), so nothing pending is lost and nothing is offered
    // twice.
    paso([&] {
        if (!Trim(G2().TextMatrix(G2().Rows() - 1, 0)).isEmpty())
            G2().setRows(G2().Rows() + 1);
    });

    // Another business unit's article is left out: its row takes the next line.
    bool otraUnidad = false;
    paso([&] {
        estadoUNegocio = 1;
        QString codigo = Funciones::RellenaCodigo(Texto(rsInsumos, "IdArticulo"), 25);
        bool primeroPorCodigo = false;
        QString descripcion, unidad, lote;
        double cantidad = 0;
        legacy::Currency precio;
        const bool hallado = ModGlobal::BuscaArticulo(codigo, &rsArticulo, true, primeroPorCodigo, descripcion,
                                                      QString(), unidad, QString(), cantidad, precio, lote,
                                                      QString(), estadoUNegocio);
        otraUnidad = hallado && !EsProforma(CpteDestino) && estadoUNegocio == 2;
    });
    if (otraUnidad) {
        fin();
        return;
    }

    paso([&] { Pon(0, Texto(rsInsumos, "IdArticulo")); });
    paso([&] { Pon(1, Texto(rsInsumos, "Descripcion")); });
    paso([&] { Pon(5, Texto(rsInsumos, PedidoEnKilos() ? "IdUnidadBase" : "IdUnidad")); });
    paso([&] { Pon(70, Texto(rsInsumos, "IdUnidad")); });
    paso([&] { Pon(98, Texto(rsInsumos, "Secuencia")); });
    paso([&] {
        if (cls.EntregadoMostrador && !EsCompras)
            Pon(9, Texto(rsInsumos, "EntregadoMOstrador"));
    });
    paso([&] {
        if (Iguales(TC, QStringLiteral("RM")) &&
            (Iguales(CpteDestino, QStringLiteral("NC")) || Iguales(CpteDestino, QStringLiteral("NCFP"))))
            Negativos = true;
    });
}

Variant CargaComprobante::CantidadLinea()
{
    const Variant cantidad = Leido(rsInsumos, "Cantidad");
    return Negativos ? cantidad * Variant(-1) : cantidad;
}

bool CargaComprobante::PedidoEnKilos()
{
    const QString kg = Trim(ModGlobal::UnidadMedidaKG);
    return Iguales(Texto(rsInsumos, "TC"), QStringLiteral("NP")) && Iguales(Texto(rsInsumos, "IdUnidadBase"), kg) &&
           !Iguales(Texto(rsInsumos, "IdUnidad"), kg) && !esModificacion && !NoConvertirBLaKG;
}

double CargaComprobante::AplicadoEnOrden(const QString& fuente, double total, double cantidad, double devuelto)
{
    const QString articulo = u'|' + Texto(rsInsumos, "IdArticulo").toUpper();
    // Delivered lines take what was applied to deliveries; returned lines,
    // what was applied to returns (negative).
    auto resto = aplicadoRestante.find(fuente + articulo);
    if (resto == aplicadoRestante.end())
        resto = aplicadoRestante.insert(fuente + articulo, total);
    auto restoDevuelto = aplicadoRestante.find(fuente + u'-' + articulo);
    if (restoDevuelto == aplicadoRestante.end())
        restoDevuelto = aplicadoRestante.insert(fuente + u'-' + articulo, devuelto);
    double tomado = 0;
    if (cantidad > 0 && *resto > 0) {
        tomado = std::min(cantidad, *resto);
        *resto -= tomado;
        if (*resto < 1e-9)  // no Double residue of the subtraction stays to be taken
            *resto = 0;
    } else if (cantidad < 0 && *restoDevuelto < 0) {
        tomado = std::max(cantidad, *restoDevuelto);
        *restoDevuelto -= tomado;
        if (*restoDevuelto > -1e-9)
            *restoDevuelto = 0;
    }
    // More applied than the article's lines hold: the last line carries the
    // surplus in its rest to apply, so the rows' rests add up to the
    // article's quantity less its applied total. What the line takes keeps
    // to its own quantity (a return keeps its sign).
    if (ultimasLineas.contains(rsInsumos->AbsolutePosition())) {
        double sobra = *restoDevuelto;
        *restoDevuelto = 0;
        if (*resto > 0) {
            sobra += *resto;
            *resto = 0;
        }
        if (sobra != 0)
            sobrante = sobra;
    }
    return tomado;
}

Variant CargaComprobante::Tomada(QString& texto, Variant& linea)
{
    Variant tomada;
    texto.clear();
    linea = Leido(rsInsumos, "Cantidad");
    const auto entera = [&](const char* campo) {
        tomada = Leido(rsInsumos, campo);
        texto = Texto(rsInsumos, campo);
    };
    if (Programa("Solvarineta")) {
        tomada = Variant(pendiente);
    } else if (PedidoEnKilos()) {
        // The kilograms of the part of the line the row takes in its own
        // unit: what is prepared to invoice, or the quantity less what was
        // applied. A line without a quantity takes them whole.
        const Variant cantidad = Leido(rsInsumos, "Cantidad");
        const Variant propia =
            FacturaNPPreparadas ? Leido(rsInsumos, "CANTIDADAFACTURAR") : cantidad - Variant(aplicado);
        entera("CANT_KG");
        linea = tomada;
        if (!cantidad.IsEmpty() && cantidad.toDouble() != 0 && propia.toDouble() != cantidad.toDouble()) {
            tomada = tomada * propia / cantidad;
            texto.clear();
        }
    } else if (Funciones::EstaEnLista(Variant(TC), QStringList{QStringLiteral("FC"), QStringLiteral("FP"),
                                                                 QStringLiteral("TK"), QStringLiteral("TKFC")})) {
        // An invoice converted into another voucher (a credit note) takes
        // what its applications left of the line, so that what was credited
        // is not offered again; loaded as itself, or of a delivery run, it
        // takes the line whole.
        if (porAplicaciones && Conversion())
            tomada = Leido(rsInsumos, "Cantidad") - Variant(aplicado);
        else
            entera("Cantidad");
    } else if (Iguales(Texto(rsInsumos, "TC"), QStringLiteral("NP")) && FacturaNPPreparadas && !esModificacion) {
        entera("CANTIDADAFACTURAR");
    } else {
        tomada = Leido(rsInsumos, "Cantidad") - Variant(aplicado);
    }
    return tomada;
}

// Only a conversion into a form of a limited number of lines may leave out
// the lines with nothing pending: there each line takes one of the form's
// places, and a sheet taken by lines at 0 would never reach the rest. A form
// without a limit, or one the whole voucher fits, still shows them at 0, as
// it always did; a load to change a voucher, or of a voucher as itself (no
// destination or its own type), keeps every line.
bool CargaComprobante::DejaSinPendientes() { return LineasLimite > 0 && LineasLimite != 9999 && Conversion(); }

bool CargaComprobante::Conversion()
{
    return !esModificacion && !Trim(CpteDestino).isEmpty() && !Iguales(Trim(CpteDestino), Trim(TC));
}

// A line of no quantity, or not wholly applied, keeps its place (a return
// is applied by its negative applications); so does one the row takes whole
// (an invoice of a delivery run, an order's quantity to invoice), whatever
// was applied of it.
bool CargaComprobante::SinPendiente()
{
    const double cantidad = Leido(rsInsumos, "Cantidad").toDouble();
    if (cantidad == 0 || (cantidad > 0 ? aplicado < cantidad : aplicado > cantidad))
        return false;
    QString texto;
    Variant linea;
    return N(T(Tomada(texto, linea))) <= legacy::Currency(0);
}

QString CargaComprobante::Parte(const Variant& valor)
{
    // (an amount that is no number, as a Null one read as a blank, stays as it is)
    if (!valor.IsNumeric() || (parteTomada.toDouble() == 1 && parteLinea.toDouble() == 1))
        return T(valor);
    if (parteLinea.toDouble() == 1)
        return T(valor * parteTomada);
    return T(valor * parteTomada / parteLinea);
}

void CargaComprobante::CantidadesYPrecios()
{
    // The quantity the row takes and the whole of the line it is a part of.
    // A negated load takes, row by row, the negation of what the same load
    // not negated takes: whichever rule gave the quantity, and with no zero
    // rule.
    paso([&] {
        QString texto;  // the quantity as stored, when the row takes it whole
        Variant tomada = Tomada(texto, parteLinea);
        if (Negativos) {
            aplicado = -aplicado;
            sobrante = -sobrante;
        }
        const Variant signo(Negativos ? -1 : 1);
        // A negative quantity left after taking off the applied one is 0,
        // but a line stored negative keeps its sign, less what was applied
        // to it (nothing, or part of it): a quantity given back (a delivery
        // note's return, a unit an invoice took back) is returned as it
        // stands, of any type, so that a credit note made from the voucher
        // brings back its net.
        if (!Negativos && N(T(tomada)) < legacy::Currency(0) &&
            !(Menor(Crudo(rsInsumos, "Cantidad"), Variant(0)) && aplicado <= 0)) {
            tomada = Variant(0);
            texto.clear();
        }
        if (Negativos || texto.isEmpty())
            texto = T(tomada * signo);
        Pon(columnas::Cantidad, texto);
        // A negated row names the type it was loaded from: the stock writer
        // moves it as that voucher moves, so that its negated quantity comes
        // back whichever voucher writes it.
        if (Negativos)
            Pon(columnas::TipoOrigenNegado, Trim(TC));
        // A line without a quantity, or taken whole, keeps its amounts whole.
        const double linea = parteLinea.IsEmpty() ? 0 : parteLinea.toDouble();
        if (linea == 0 || linea == tomada.toDouble()) {
            parteTomada = signo;
            parteLinea = Variant(1);
        } else {
            parteTomada = tomada * signo;
        }
        if (PedidoEnKilos())
            Pon(columnas::CantidadEquiv, texto);
    });
    paso([&] { Pon(11, Texto(rsInsumos, "IdUnidadBase")); });
    // The equivalent quantity of the part the row takes.
    paso([&] {
        if (Programa("Solvarineta"))
            Pon(columnas::CantidadEquiv, T(Variant(pendiente)));
        else if (Programa("QUELMONTARI_DASPEROLICA"))
            Pon(columnas::CantidadEquiv, Celda(columnas::Cantidad));
        else if (N(Celda(columnas::CantidadEquiv)) == legacy::Currency(0))
            Pon(columnas::CantidadEquiv, Parte(Iguales(Trim(Celda(5)), Trim(Celda(11))) ? Leido(rsInsumos, "Cantidad")
                                                                     : Leido(rsInsumos, "CantidadUD")));
    });
    paso([&] {
        if (ConvertirMoneda)
            Pon(17, T(Leido(rsInsumos, "Importe") * Leido(rsCpte, "Cotizacion")));
        else if (Iguales(Texto(rsCpte, "CondicionIva"), QStringLiteral("1")) &&
                 Mayor(Crudo(rsInsumos, "Importe"), Crudo(rsInsumos, "Importe_S_IVA")) && !PreciosFinales)
            Pon(17, Texto(rsInsumos, "Importe_S_IVA"));
        else
            Pon(17, Texto(rsInsumos, "Importe"));
    });
    paso([&] {
        const Variant exento = Crudo(rsInsumos, "Exento");
        if (exento.IsNull() || exento.toBool())
            return;
        const QString letra = LetraPara(Leido(rsCpte, "CondicionIva").toString());
        if (!Iguales(letra, QStringLiteral("B")) && !PreciosFinales)
            return;
        if (ConvertirMoneda) {
            // A voucher without an exchange rate shows no converted price.
            const Variant precio = Leido(rsInsumos, "Importe") * Crudo(rsCpte, "Cotizacion");
            Pon(30, precio.IsNull() ? QString() : T(precio));
        } else if (PreciosFinales) {
            const Variant neto = Crudo(rsInsumos, "Importe") - Crudo(rsInsumos, "Impuestos");
            Pon(30, neto.IsNull() ? QString() : T(neto));
        } else {
            Pon(30, Texto(rsInsumos, "Importe"));
        }
    });
    if (EsCompras)
        return;
    paso([&] { Pon(14, Texto(rsInsumos, "PorcDto")); });
    paso([&] { Pon(2, Texto(rsInsumos, "idLista")); });
    // The loan mark is a sales header's: a purchase header (a load with
    // `Compras`, whatever the type's system) has none to read.
    paso([&] {
        if (Compras)
            return;
        const QString comodato = T(Leido(rsCpte, "EnComodato"));
        Pon(91, comodato == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
    });
    paso([&] {
        if (pideDeposito)
            Pon(6, Texto(rsInsumos, "IdDeposito"));
    });
}
