/*
 * Supplies the sample's raw material as compile-time arrays of UTF-16 literals, so nothing has to
 * be loaded, built or freed before use. Where several values must agree, as a town with its
 * cadastral code or its postcode, they stand in one row of a struct, and a reader should take the
 * whole row. No array has a closing null entry: loops and random picks must use the array's own
 * size, which follows the rows when some are added. The names, the `donna` flag and the cadastral
 * codes are in the form DemoSezioneCodici::codiceFiscale accepts.
 */
#pragma once

// Invented names, places and firm names the sample section is made of. Surnames that belong
// to well-known public figures in common combinations are left out on purpose.
namespace DemoSezioneDati {

// Blanks and apostrophes may stay in a surname, because the fiscal code keeps only the letters A
// to Z: "D'Angelo" is read as DANGELO and gives DNG, "De Santis" gives DSN. A surname with fewer
// than three consonants is filled up with its vowels, so "Riva" gives RVI.
inline constexpr const char16_t* Cognomi[] = {
    u"Ferraro",    u"Colombo",       u"Ricci",     u"Marino",      u"Greco",     u"Bruno",
    u"Gallo",      u"Costa",         u"Moretti",   u"Barbieri",    u"Mariani",   u"Rinaldi",
    u"Ferrara",    u"Galli",         u"Longo",     u"Martinelli",  u"Vitale",    u"Coppola",
    u"De Santis",  u"D'Angelo",      u"Marchetti", u"Villa",       u"Ferri",     u"Fabbri",
    u"Bianco",     u"Marini",        u"Valentini", u"Messina",     u"Gatti",     u"Palumbo",
    u"Farina",     u"Rizzi",         u"Cattaneo",  u"Morelli",     u"Silvestri", u"Mazza",
    u"Testa",      u"Grassi",        u"Carbone",   u"Giuliani",    u"Benedetti", u"Barone",
    u"Rossetti",   u"Caputo",        u"Montanari", u"Guerra",      u"Palmieri",  u"Bernardi",
    u"Fiore",      u"De Rosa",       u"Ferretti",  u"Basile",      u"Riva",      u"Donati",
    u"Piras",      u"Vitali",        u"Battaglia", u"Sartori",     u"Neri",      u"Costantini",
    u"Milani",     u"Pagano",        u"Ruggiero",  u"Sorrentino",  u"D'Amico",   u"Negri",
    u"Tomassini",  u"Pecchia",       u"Capogna",   u"Zaccheo",     u"Iannotta",  u"Cardillo",
    u"Ciccarelli", u"Mastrogiacomo", u"Di Cosimo", u"Pietrosanti", u"Campagna",  u"Zanella",
    u"Cacciotti",
};

struct Nome
{
    const char16_t* nome;
    // Must agree with the name: codiceFiscale adds 40 to the day of birth when it is true, so a
    // woman born on the 5th has 45 in her code and a man 05.
    bool donna;
};

// Men and women have 28 names each, men first, so an even pick over the whole array gives both
// equally often. Names with four or more consonants use the first, third and fourth in the fiscal
// code: "Francesco" (F, R, N, C, S, C) gives FNC, while "Luca" has only two and gives LCU.
inline constexpr Nome Nomi[] = {
    {u"Marco", false},     {u"Luca", false},      {u"Alessandro", false}, {u"Davide", false},
    {u"Stefano", false},   {u"Paolo", false},     {u"Giovanni", false},   {u"Antonio", false},
    {u"Francesco", false}, {u"Simone", false},    {u"Fabio", false},      {u"Daniele", false},
    {u"Claudio", false},   {u"Massimo", false},   {u"Gianluca", false},   {u"Emanuele", false},
    {u"Riccardo", false},  {u"Lorenzo", false},   {u"Alberto", false},    {u"Vincenzo", false},
    {u"Salvatore", false}, {u"Domenico", false},  {u"Federico", false},   {u"Nicola", false},
    {u"Angelo", false},    {u"Fulvio", false},    {u"Ottavio", false},    {u"Ermanno", false},
    {u"Giulia", true},     {u"Francesca", true},  {u"Chiara", true},      {u"Sara", true},
    {u"Valentina", true},  {u"Elena", true},      {u"Silvia", true},      {u"Laura", true},
    {u"Martina", true},    {u"Alessandra", true}, {u"Federica", true},    {u"Paola", true},
    {u"Monica", true},     {u"Cristina", true},   {u"Barbara", true},     {u"Simona", true},
    {u"Anna", true},       {u"Daniela", true},    {u"Elisa", true},       {u"Manuela", true},
    {u"Claudia", true},    {u"Serena", true},     {u"Ilaria", true},      {u"Lucia", true},
    {u"Rita", true},       {u"Antonella", true},  {u"Teresa", true},      {u"Loredana", true},
};

// Places of birth with their cadastral codes.
struct Nascita
{
    const char16_t* comune;
    // Exactly four characters, since codiceFiscale appends it unchanged: 3 for the surname, 3 for
    // the name, 2 for the year, 1 for the month, 2 for the day and these 4 make the 15 that the
    // check letter is computed from.
    const char16_t* codice;
    int peso;
};

// The `peso` values add up to 105, not 100, so they cannot be read as percentages: Latina's 30 is
// about 29% of the total. Distant cities such as Milano appear here but not among the towns of
// residence.
inline constexpr Nascita LuoghiNascita[] = {
    {u"Latina", u"E472", 30},   {u"Roma", u"H501", 14},    {u"Terracina", u"L120", 8},
    {u"Fondi", u"D662", 6},     {u"Formia", u"D708", 6},   {u"Gaeta", u"D843", 4},
    {u"Aprilia", u"A341", 5},   {u"Sezze", u"I712", 5},    {u"Cisterna di Latina", u"C740", 4},
    {u"Priverno", u"G698", 3},  {u"Sabaudia", u"H647", 3}, {u"Napoli", u"F839", 4},
    {u"Frosinone", u"D810", 3}, {u"Cassino", u"C034", 2},  {u"Velletri", u"L719", 2},
    {u"Caserta", u"B963", 2},   {u"Milano", u"F205", 1},   {u"Torino", u"L219", 1},
    {u"Palermo", u"G273", 1},   {u"Bari", u"A662", 1},
};

// Towns of residence and of the firms' seats.
struct Localita
{
    const char16_t* comune;
    const char16_t* prov;
    // Kept as text because the leading zeros count: as a number, "04100" would become 4100 and
    // "00049" would become 49.
    const char16_t* cap;
    int peso;
};

// The trailing underscore keeps the array apart from the struct, whose name it would otherwise
// hide. The `peso` values add up to 96, a different total from that of the places of birth, so
// code that uses them must sum each table for itself.
inline constexpr Localita Localita_[] = {
    {u"Latina", u"LT", u"04100", 30},
    {u"Aprilia", u"LT", u"04011", 9},
    {u"Cisterna di Latina", u"LT", u"04012", 6},
    {u"Sermoneta", u"LT", u"04013", 2},
    {u"Pontinia", u"LT", u"04014", 3},
    {u"Priverno", u"LT", u"04015", 3},
    {u"Sabaudia", u"LT", u"04016", 4},
    {u"San Felice Circeo", u"LT", u"04017", 2},
    {u"Sezze", u"LT", u"04018", 5},
    {u"Terracina", u"LT", u"04019", 8},
    {u"Itri", u"LT", u"04020", 2},
    {u"Fondi", u"LT", u"04022", 6},
    {u"Formia", u"LT", u"04023", 6},
    {u"Gaeta", u"LT", u"04024", 4},
    {u"Minturno", u"LT", u"04026", 3},
    {u"Velletri", u"RM", u"00049", 2},
    {u"Frosinone", u"FR", u"03100", 1},
};

inline constexpr const char16_t* Vie[] = {
    u"Via Roma",
    u"Corso della Repubblica",
    u"Via Appia",
    u"Via Mazzini",
    u"Via Garibaldi",
    u"Via dei Volsci",
    u"Via Don Minzoni",
    u"Via Isonzo",
    u"Via Piave",
    u"Viale XXI Aprile",
    u"Via Cavour",
    u"Via Giuseppe Verdi",
    u"Lungomare Caboto",
    u"Via Epitaffio",
    u"Via del Lido",
    u"Piazza del Popolo",
    u"Via Emanuele Filiberto",
    u"Via Pontina",
    u"Via dei Peppi",
    u"Via Carducci",
    u"Via Vittorio Veneto",
    u"Via delle Industrie",
    u"Via Mediana",
    u"Via San Francesco",
    u"Via Leopardi",
    u"Viale Italia",
    u"Via Monti Lepini",
    u"Via Flacca",
    u"Via Marconi",
    u"Via dell'Artigianato",
    u"Via Cesare Battisti",
    u"Via Sabotino",
};

// Shop signs of individual firms, each with the ATECO class its activity falls in.
struct Insegna
{
    const char16_t* insegna;
    // Two digits, a dot and two digits, with no further subdivision. It is not a unique key: the
    // pizzeria, the trattoria and the ice cream shop all have 56.10.
    const char16_t* classe;
};

inline constexpr Insegna Insegne[] = {
    {u"Bar Centrale", u"56.30"},
    {u"Caffè del Corso", u"56.30"},
    {u"Alimentari", u"47.11"},
    {u"Ferramenta Pontina", u"47.52"},
    {u"Frutta e Verdura", u"47.21"},
    {u"Pizzeria Da Nino", u"56.10"},
    {u"Trattoria Il Pozzo", u"56.10"},
    {u"Edicola", u"47.62"},
    {u"Tabaccheria", u"47.26"},
    {u"Calzature", u"47.72"},
    {u"Abbigliamento Moda", u"47.71"},
    {u"Ottica Visione", u"47.78"},
    {u"Profumeria", u"47.75"},
    {u"Gelateria Il Cono", u"56.10"},
    {u"Pasticceria Dolce Vita", u"47.24"},
    {u"Macelleria", u"47.22"},
    {u"Pescheria Il Molo", u"47.23"},
    {u"Fiori e Piante", u"47.76"},
    {u"Cartoleria", u"47.62"},
    {u"Autoricambi", u"45.32"},
    {u"Parrucchiera", u"96.02"},
    {u"Centro Estetico", u"96.02"},
    {u"Lavanderia", u"96.01"},
    {u"Studio Grafico", u"74.10"},
    {u"Autofficina", u"45.20"},
    {u"Impianti Elettrici", u"43.21"},
    {u"Idraulica", u"43.22"},
    {u"Agenzia Viaggi", u"79.11"},
    {u"Onoranze Funebri", u"96.03"},
    {u"Autoscuola", u"85.53"},
    {u"Falegnameria", u"16.23"},
    {u"Termoidraulica", u"43.22"},
};
// Bare names without a legal form, unlike NomiCst, where each entry already ends in "S.r.l.";
// appending a form is right for these and would double it there.
inline constexpr const char16_t* NomiSocieta[] = {
    u"Agro Pontino",      u"Circeo",
    u"Monti Lepini",      u"Mare Blu",
    u"Il Girasole",       u"La Bottega",
    u"Sole e Mare",       u"Nuova Edilizia",
    u"Tecnoimpianti",     u"Idea Casa",
    u"Elettro Sud",       u"Ortofrutta Pontina",
    u"Verde Lazio",       u"Riviera d'Ulisse",
    u"Pane e Tradizione", u"Tirreno",
    u"Palude Verde",      u"Dune",
    u"Torre Paola",       u"Ninfa",
    u"Le Querce",         u"Il Faro",
    u"Borgo Antico",      u"Punto Casa",
    u"Servizi Integrati", u"Logistica Pontina",
    u"Gusto Italiano",    u"Arte Ceramica",
    u"Progetto Impresa",  u"Sapori del Lazio",
};
inline constexpr const char16_t* NomiEnti[] = {
    u"Cooperativa Agricola Pontina Soc. Coop.",
    u"Consorzio Produttori Ortofrutticoli",
    u"Cooperativa Sociale Il Ponte",
    u"Consorzio Operatori Turistici del Circeo",
    u"Associazione Commercianti Centro Storico",
    u"Cooperativa Pescatori del Golfo",
    u"Consorzio Artigiani Monti Lepini",
    u"Cooperativa Servizi Riviera",
    u"Consorzio Mercato Ortofrutticolo",
    u"Associazione Esercenti Lungomare",
};
inline constexpr const char16_t* NomiCst[] = {
    u"Centro Servizi Pontino S.r.l.",     u"C.S.T. Terracina S.r.l.",
    u"Servizi Impresa Latina S.r.l.",     u"Mercati Riuniti Pontini S.r.l.",
    u"C.S.T. Golfo di Gaeta S.r.l.",      u"Assistenza Imprese Fondi S.r.l.",
    u"Ambulanti Associati Lepini S.r.l.", u"Centro Servizi Aprilia S.r.l.",
    u"C.S.T. Sud Pontino S.r.l.",         u"Sviluppo Commercio Latina S.r.l.",
};

// Complete sentences with their full stop, usable as they are.
inline constexpr const char16_t* Note[] = {
    u"Richiede l'invio delle comunicazioni per posta elettronica.",
    u"Pratica seguita dallo sportello di Terracina.",
    u"Subentrato nell'attività del padre.",
    u"Verificare il rinnovo della PEC.",
    u"Ha chiesto un appuntamento per la revisione del contratto.",
    u"Socio segnalato da un altro associato.",
    u"Chiusura stagionale da novembre a marzo.",
};

} // namespace DemoSezioneDati
