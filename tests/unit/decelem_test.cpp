// The decimal elementary functions: exact results where the branches give
// them, the branch chosen at each boundary, the failure reports, and the
// values against references computed to 40 digits.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "numeric/decelem.h"

namespace {

Decimal128 D(const char* s) { return bid128_from_string(const_cast<char*>(s), BID_ROUNDING_TO_NEAREST, decstatus()); }
std::string text(Decimal128 d) {
    char buf[64];
    _IDEC_flags f = 0;
    bid128_to_string(buf, d, &f);
    return buf;
}
bool same(Decimal128 a, Decimal128 b) { return bid128_quiet_equal(a, b, decstatus()); }
bool isdecnan(Decimal128 a) { return bid128_isNaN(a); }

// The result and errno of one call, errno cleared before it.
template <class F>
Decimal128 witherrno(F f, int* code) {
    errno = 0;
    Decimal128 r = f();
    *code = errno;
    return r;
}

TEST(DecElem, ExponentialEnds) {
    EXPECT_EQ(text(decexp(D("0"))), "+1E+0");   // the series stops at once
    EXPECT_EQ(text(decexp(D("-15000"))), "+0E+0");
    EXPECT_EQ(text(decexp(D("-1E6"))), "+0E+0");
    decflags = 0;
    Decimal128 r = decexp(D("15000.1"));   // +∞ by the division
    EXPECT_TRUE(bid128_isInf(r) && !bid128_isSigned(r));
    EXPECT_TRUE(decflags & BID_ZERO_DIVIDE_EXCEPTION);
    decflags = 0;
    r = decexp(D("15000"));   // about 10^6514: the scaling overflows
    EXPECT_TRUE(bid128_isInf(r) && !bid128_isSigned(r));
    EXPECT_TRUE(decflags & BID_OVERFLOW_EXCEPTION);
    EXPECT_FALSE(decflags & BID_ZERO_DIVIDE_EXCEPTION);
    decflags = 0;
    // the series from −0.001 (excluded) to 0.001 (included), CORDIC beyond
    EXPECT_TRUE(same(decexp(D("0.001")), decexpseries(D("0.001"))));
    EXPECT_TRUE(same(decexp(D("-0.0009")), decexpseries(D("-0.0009"))));
    EXPECT_TRUE(same(decexp(D("0.0011")), fixtodec(cordic_exp(dectofix(D("0.0011"))))));
    EXPECT_TRUE(same(decexp(D("-0.001")), fixtodec(cordic_exp(dectofix(D("-0.001"))))));
    // e^0 by the rotation is exactly 1: the gain is right to its last place
    EXPECT_EQ(text(fixtodec(cordic_exp(0))), "+1000000000000000000000000000000000E-33");
}

TEST(DecElem, LogarithmBranches) {
    EXPECT_EQ(text(declog(D("1"))), "+0E+0");
    EXPECT_EQ(text(declog(D("10"))), "+2302585092994045684017991454684364E-33");
    // 1.01 by the series, the next decimal above it by CORDIC
    EXPECT_TRUE(same(declog(D("1.01")), declog1pseries(D("0.01"))));
    Decimal128 above = D("1.010000000000000000000000000000001");
    Fixed37 w = dectofix(above);
    Cordic c{w + dectofix(D("1")), w - dectofix(D("1")), 0};
    cordic_vector(c);
    EXPECT_TRUE(same(declog(above), fixtodec(2 * c.z)));
    Decimal128 over = D("0.9900000000000000000000000000000001");
    EXPECT_TRUE(same(declog(over), declog1pseries(bid128_sub(over, D("1"), BID_ROUNDING_TO_NEAREST, decstatus()))));
    EXPECT_TRUE(bid128_isInf(declog(D("Inf"))));
    int code;
    for (const char* bad : {"0", "-1", "-0", "NaN"}) {
        EXPECT_TRUE(isdecnan(witherrno([&] { return declog(D(bad)); }, &code))) << bad;
        EXPECT_EQ(code, ERANGE) << bad;
    }
}

TEST(DecElem, FixedPointRoundTrip) {
    for (const char* x : {"1", "-1", "0.5", "16.99999999999999999999999999999999", "1E-37", "-3.14159"})
        EXPECT_TRUE(same(fixtodec(dectofix(D(x))), D(x))) << x;
    EXPECT_EQ(dectofix(D("1E-38")), 0);
    EXPECT_EQ(dectofix(D("-1E-37")), -1);
    EXPECT_EQ(dectofix(D("2.5")), Fixed37(25) * dectofix(D("0.1")));
}

TEST(DecElem, CircularEdges) {
    int code;
    Decimal128 r = witherrno([] { return decsin(D("Inf")); }, &code);
    EXPECT_TRUE(isdecnan(r));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(isdecnan(deccos(D("-Inf"))));
    EXPECT_EQ(text(decasin(D("1"))), "+1570796326794896619231321691639751E-33");
    EXPECT_EQ(text(decasin(D("-1"))), "-1570796326794896619231321691639751E-33");
    EXPECT_EQ(text(decacos(D("1"))), "+0E-33");
    for (const char* bad : {"1.000000000000000000000000000000001", "-2"}) {
        EXPECT_TRUE(isdecnan(witherrno([&] { return decasin(D(bad)); }, &code))) << bad;
        EXPECT_EQ(code, ERANGE);
        EXPECT_TRUE(isdecnan(witherrno([&] { return decacos(D(bad)); }, &code))) << bad;
        EXPECT_EQ(code, ERANGE);
    }
    EXPECT_TRUE(bid128_isInf(decatan(D("Inf"))));
    EXPECT_TRUE(same(decatan(D("-1")), bid128_negate(decatan(D("1")))));
}

TEST(DecElem, HyperbolicEdges) {
    EXPECT_EQ(text(dectanh(D("100.5"))), "+1E+0");
    EXPECT_EQ(text(dectanh(D("-101"))), "-1E+0");
    // odd functions to the last digit on every branch
    for (const char* x : {"0.005", "0.5", "3", "150"}) {
        EXPECT_TRUE(same(dectanh(bid128_negate(D(x))), bid128_negate(dectanh(D(x))))) << x;
        EXPECT_TRUE(same(decsinh(bid128_negate(D(x))), bid128_negate(decsinh(D(x))))) << x;
        EXPECT_TRUE(same(decasinh(bid128_negate(D(x))), bid128_negate(decasinh(D(x))))) << x;
    }
    EXPECT_EQ(text(decasinh(D("1E-21"))), "+1E-21");
    EXPECT_EQ(text(decacosh(D("1"))), "+0E+0");
    int code;
    for (const char* bad : {"1", "-1", "2"}) {
        EXPECT_TRUE(isdecnan(witherrno([&] { return decatanh(D(bad)); }, &code))) << bad;
        EXPECT_EQ(code, ERANGE) << bad;
    }
    EXPECT_TRUE(isdecnan(witherrno([] { return decacosh(D("0.5")); }, &code)));
    EXPECT_EQ(code, ERANGE);
    EXPECT_TRUE(isdecnan(witherrno([] { return decacosh(D("-2")); }, &code)));   // ln of a negative sum
    EXPECT_EQ(code, ERANGE);
    // beyond every finite decimal: overflow, not a vanishing power of ten
    decflags = 0;
    EXPECT_TRUE(bid128_isInf(decsinh(D("1E10"))));
    EXPECT_TRUE(bid128_isInf(deccosh(D("-1E10"))));
    EXPECT_TRUE(decflags & BID_OVERFLOW_EXCEPTION);
    decflags = 0;
}

TEST(DecElem, PowerThroughTheLogarithm) {
    EXPECT_EQ(text(decpowlog(D("7"), D("0"))), "+1E+0");
    EXPECT_EQ(text(decpowlog(D("0"), D("2.5"))), "+0E+0");
    decflags = 0;
    EXPECT_TRUE(bid128_isInf(decpowlog(D("0"), D("-2.5"))));
    EXPECT_TRUE(decflags & BID_ZERO_DIVIDE_EXCEPTION);
    decflags = 0;
    int code;
    EXPECT_TRUE(isdecnan(witherrno([] { return decpowlog(D("-8"), D("0.5")); }, &code)));
    EXPECT_EQ(code, ERANGE);
    EXPECT_TRUE(same(dechypot(D("3"), D("4")), D("5")));
    EXPECT_TRUE(same(dechypot(D("4"), D("3")), D("5")));
    EXPECT_EQ(text(dechypot(D("0"), D("0"))), "+0E+0");
    EXPECT_TRUE(same(dechypot(D("3E5000"), D("4E5000")), D("5E5000")));
}

struct Reference {
    const char* fn;
    const char* x;
    const char* want;   // 40 digits
};
const Reference REFERENCES[] = {
    {"decexp", "0.0005", "1.000500125020835937760438369605751648488"},
    {"decexp", "-0.0005", "9.995001249791692705729383665055532250247e-1"},
    {"decexp", "0.001", "1.001000500166708341668055753993058311563"},
    {"decexp", "-0.001", "9.990004998333749916680553571676559747024e-1"},
    {"decexp", "0.5", "1.648721270700128146848650787814163571654"},
    {"decexp", "-1", "3.678794411714423215955237701614608674458e-1"},
    {"decexp", "2.302585", "9.999999070059586399281408521791548584146"},
    {"decexp", "100", "2.688117141816135448412625551580013587361e+43"},
    {"decexp", "-100", "3.720075976020835962959695803863118337359e-44"},
    {"decexp", "1000", "1.970071114017046993888879352243323125317e+434"},
    {"decexp", "-1000", "5.075958897549456765291809479574336919306e-435"},
    {"decexp", "14100", "3.566110825931908173022346211973718703974e+6123"},
    {"declog", "0.0001", "-9.210340371976182736071965818737456830404"},
    {"declog", "0.1", "-2.302585092994045684017991454684364207601"},
    {"declog", "0.1000000001", "-2.302585091994045684517991454351030874518"},
    {"declog", "0.5", "-6.931471805599453094172321214581765680755e-1"},
    {"declog", "0.99", "-1.005033585350144118354885755854770608552e-2"},
    {"declog", "0.995", "-5.012541823544282043093738958367781386598e-3"},
    {"declog", "1.01", "9.95033085316808284821535754426074168868e-3"},
    {"declog", "1.0100001", "9.950429863064171467301753955193915631441e-3"},
    {"declog", "2", "6.931471805599453094172321214581765680755e-1"},
    {"declog", "4.9", "1.589235205116580926192714032201995251673"},
    {"declog", "5", "1.609437912434100374600759333226187639526"},
    {"declog", "5.1", "1.629240539730280087626788400111288032635"},
    {"declog", "9.99", "2.30158459266046215051784847243029586264"},
    {"declog", "123456", "1.172364009626540093516320646921961819998e+1"},
    {"declog", "1E100", "2.302585092994045684017991454684364207601e+2"},
    {"declog", "1E-100", "-2.302585092994045684017991454684364207601e+2"},
    {"decsin", "0.001", "9.999998333333416666664682539710097001513e-4"},
    {"decsin", "0.5", "4.794255386042030002732879352155713880818e-1"},
    {"decsin", "0.7853981633974483", "7.071067811865475176015453724356416533979e-1"},
    {"decsin", "1", "8.414709848078965066525023216302989996226e-1"},
    {"decsin", "2", "9.092974268256816953960198659117448427023e-1"},
    {"decsin", "2.4", "6.754631805511509265657715253412833742534e-1"},
    {"decsin", "3", "1.411200080598672221007448028081102798469e-1"},
    {"decsin", "-0.5", "-4.794255386042030002732879352155713880818e-1"},
    {"decsin", "-1", "-8.414709848078965066525023216302989996226e-1"},
    {"decsin", "-2", "-9.092974268256816953960198659117448427023e-1"},
    {"decsin", "-3", "-1.411200080598672221007448028081102798469e-1"},
    {"decsin", "10", "-5.440211108893698134047476618513772816836e-1"},
    {"decsin", "100", "-5.06365641109758793656557610459785432065e-1"},
    {"decsin", "-1000", "-8.268795405320025602558874291092181412127e-1"},
    {"deccos", "0.001", "9.999995000000416666652777778025793648038e-1"},
    {"deccos", "0.5", "8.775825618903727161162815826038296519916e-1"},
    {"deccos", "1", "5.403023058681397174009366074429766037323e-1"},
    {"deccos", "2", "-4.16146836547142386997568229500762189766e-1"},
    {"deccos", "2.4", "-7.37393715541245499608822227334782908433e-1"},
    {"deccos", "3", "-9.899924966004454572715727947312613023937e-1"},
    {"deccos", "-0.5", "8.775825618903727161162815826038296519916e-1"},
    {"deccos", "-1", "5.403023058681397174009366074429766037323e-1"},
    {"deccos", "-2", "-4.16146836547142386997568229500762189766e-1"},
    {"deccos", "-3", "-9.899924966004454572715727947312613023937e-1"},
    {"deccos", "10", "-8.390715290764524522588639478240648345199e-1"},
    {"deccos", "100", "8.623188722876839341019385139508425355101e-1"},
    {"dectan", "0.5", "5.463024898437905132551794657802853832976e-1"},
    {"dectan", "1", "1.557407724654902230506974807458360173087"},
    {"dectan", "-1.5", "-1.410141994717171938764608365198775644566e+1"},
    {"dectan", "3", "-1.425465430742778052956354105339134932261e-1"},
    {"decasin", "0.001", "1.000000166666741666711309554191490626145e-3"},
    {"decasin", "0.5", "5.235987755982988730771072305465838140329e-1"},
    {"decasin", "0.7", "7.753974966107530637403533527149871135558e-1"},
    {"decasin", "0.71", "7.894982093461719730076188608836238999161e-1"},
    {"decasin", "0.99", "1.429256853470469400485532334664724427105"},
    {"decasin", "-0.5", "-5.235987755982988730771072305465838140329e-1"},
    {"decasin", "-0.71", "-7.894982093461719730076188608836238999161e-1"},
    {"decasin", "-0.99", "-1.429256853470469400485532334664724427105"},
    {"decacos", "0.5", "1.047197551196597746154214461093167628066"},
    {"decacos", "-0.5", "2.094395102393195492308428922186335256131"},
    {"decacos", "0.99", "1.41539473324427218745789356975027014994e-1"},
    {"decacos", "-0.99", "3.000053180265366019716854026304475869203"},
    {"decacos", "0", "1.570796326794896619231321691639751442099"},
    {"decatan", "0.1", "9.966865249116202737844611987802059024328e-2"},
    {"decatan", "0.25", "2.449786631268641541720824812112758109141e-1"},
    {"decatan", "0.3", "2.914567944778670919956046214328911935032e-1"},
    {"decatan", "1", "7.853981633974483096156608458198757210493e-1"},
    {"decatan", "-1", "-7.853981633974483096156608458198757210493e-1"},
    {"decatan", "2", "1.10714871779409050301706546017853704007"},
    {"decatan", "-10", "-1.471127674303734591852875571761730851855"},
    {"decatan", "1E10", "1.570796326694896619231321691640084775432"},
    {"decsinh", "0.005", "5.000020833359375015500997445782197674484e-3"},
    {"decsinh", "0.01", "1.000016666750000198412973986141173801764e-2"},
    {"decsinh", "0.02", "2.00013333600002539696649081289212845019e-2"},
    {"decsinh", "0.5", "5.210953054937473616224256264114915591059e-1"},
    {"decsinh", "1", "1.175201193643801456882381850595600815156"},
    {"decsinh", "1.5", "2.129279455094817496834387494677631648832"},
    {"decsinh", "-2", "-3.626860407847018767668213982801261704886"},
    {"decsinh", "50", "2.592352764293536232043726661466742692414e+21"},
    {"decsinh", "100", "1.344058570908067724206312775790006793681e+43"},
    {"decsinh", "101", "3.653529989684033636323841317030756794504e+43"},
    {"decsinh", "-150", "-6.968547903331898486591709685707287387368e+64"},
    {"deccosh", "0", "1.0"},
    {"deccosh", "0.5", "1.127625965206380785226225161402672012548"},
    {"deccosh", "1", "1.543080634815243778477905620757061682602"},
    {"deccosh", "-3", "1.006766199577776584195393603511588983681e+1"},
    {"deccosh", "50", "2.592352764293536232043726661466742692414e+21"},
    {"deccosh", "100", "1.344058570908067724206312775790006793681e+43"},
    {"deccosh", "101", "3.653529989684033636323841317030756794504e+43"},
    {"dectanh", "0.005", "4.999958333749995783772872142185120808227e-3"},
    {"dectanh", "0.01", "9.999666679999460339328919708839497510011e-3"},
    {"dectanh", "0.02", "1.999733375993093183028386901500650275169e-2"},
    {"dectanh", "0.5", "4.621171572600097585023184836436725487303e-1"},
    {"dectanh", "1", "7.615941559557648881194582826047935904128e-1"},
    {"dectanh", "-1.5", "-9.051482536448664382423036964564955972276e-1"},
    {"dectanh", "3", "9.950547536867304513318801852554884750978e-1"},
    {"dectanh", "-3", "-9.950547536867304513318801852554884750978e-1"},
    {"dectanh", "50", "1.0"},
    {"decasinh", "1E-21", "1.0e-21"},
    {"decasinh", "0.005", "4.999979166901038179002791023826038044735e-3"},
    {"decasinh", "0.01", "9.999833340832886935141612163953795982217e-3"},
    {"decasinh", "0.5", "4.812118250596034474977589134243684231352e-1"},
    {"decasinh", "1", "8.813735870195430252326093249797923090282e-1"},
    {"decasinh", "-1", "-8.813735870195430252326093249797923090282e-1"},
    {"decasinh", "2", "1.443635475178810342493276740273105269406"},
    {"decasinh", "1000", "7.600902709541988611523289784664939633568"},
    {"decasinh", "1E19", "4.44422639474468133057590697604610965125e+1"},
    {"decasinh", "1E20", "4.67448490404408589897770612151454607201e+1"},
    {"decasinh", "-1E25", "-5.82577745054110874098670184885672817581e+1"},
    {"decacosh", "1", "0.0"},
    {"decacosh", "1.5", "9.624236501192068949955178268487368462704e-1"},
    {"decacosh", "2", "1.316957896924816708625046347307968444027"},
    {"decacosh", "10", "2.993222846126380897912667713774182913084"},
    {"decacosh", "1E19", "4.444226394744681330575906976046109651249e+1"},
    {"decacosh", "1E20", "4.67448490404408589897770612151454607201e+1"},
    {"decatanh", "0.005", "5.000041667291677827597970708855626661659e-3"},
    {"decatanh", "-0.005", "-5.000041667291677827597970708855626661659e-3"},
    {"decatanh", "0.01", "1.00003333533347620158821075514042238871e-2"},
    {"decatanh", "0.5", "5.493061443340548456976226184612628523237e-1"},
    {"decatanh", "-0.5", "-5.493061443340548456976226184612628523237e-1"},
    {"decatanh", "0.9", "1.472219489583220230004513715943926768619"},
    {"decatanh", "0.99", "2.646652412362246197705060645934268600946"},
    {"decatanh", "-0.999", "-3.800201167250200031775967267809004462264"},
};

Decimal128 call(const std::string& f, Decimal128 x) {
    static const std::pair<const char*, Decimal128 (*)(Decimal128)> fns[] = {
        {"decexp", decexp},   {"declog", declog},   {"decsin", decsin},     {"deccos", deccos},
        {"dectan", dectan},   {"decasin", decasin}, {"decacos", decacos},   {"decatan", decatan},
        {"decsinh", decsinh}, {"deccosh", deccosh}, {"dectanh", dectanh},   {"decasinh", decasinh},
        {"decacosh", decacosh}, {"decatanh", decatanh}};
    for (auto& [name, fn] : fns)
        if (f == name) return fn(x);
    ADD_FAILURE() << f;
    return x;
}

// Every branch of every function within a few units of the 34th digit.
TEST(DecElem, ValuesAgainstReferences) {
    const Decimal128 tol = D("1E-32");
    for (const Reference& r : REFERENCES) {
        Decimal128 got = call(r.fn, D(r.x)), want = D(r.want);
        Decimal128 err = bid128_abs(bid128_sub(got, want, BID_ROUNDING_TO_NEAREST, decstatus()));
        Decimal128 bound = bid128_mul(tol, bid128_abs(want), BID_ROUNDING_TO_NEAREST, decstatus());
        // the reduction by a 34-digit 2π loses a digit for each power of ten in x
        if (std::string(r.fn) == "decsin" || std::string(r.fn) == "deccos" || std::string(r.fn) == "dectan")
            bound = bid128_mul(bound, bid128_maxnum(D("1"), bid128_abs(D(r.x)), decstatus()), BID_ROUNDING_TO_NEAREST,
                               decstatus());
        EXPECT_TRUE(bid128_quiet_less_equal(err, bound, decstatus()))
            << r.fn << " " << r.x << ": " << text(got) << " against " << r.want;
    }
}

}  // namespace
