/*
 * Builds the Italian help texts of the screens as topics, each a title and one plain-text body.
 * StartMenuParagraphs is the base list; Register and Archive cut a run out of it by position and
 * add further paragraphs, and Join turns the result into the body. The positions are bare numbers,
 * so adding, removing or moving a paragraph in the base list can shift what the other two topics
 * show. Nothing is stored between calls: the texts are put together anew from literals and one
 * build setting.
 */
#include "gui/help/HelpTopics.h"

#include "core/BuildSettings.h"

namespace HelpTopics {

// Paragraph 13 of the start menu's list, counting from 0. It introduces the settings window, which
// SharingParagraph then calls "the same window", and the icon that StatisticsParagraph uses to
// locate its own, so it has to come before both.
QString SettingsParagraph()
{
    // The compiler joins the adjacent pieces with nothing in between, so a piece that ends between
    // two words carries the space itself: "per quanti mesi " and "conservare i registri" give "per
    // quanti mesi conservare i registri". Without that space the two words would run together on
    // screen. The same holds for the other texts here.
    return QStringLiteral(
        "L'icona Impostazioni, in basso al centro della schermata iniziale, chiede di digitare di "
        "nuovo la password di accesso e permette di indicare il nome della sede, il titolare del "
        "trattamento dei dati e il contatto per la privacy, e di stabilire per quanti mesi "
        "conservare i registri. Quando il periodo è impostato, dopo l'accesso il programma elenca "
        "una volta al giorno, giorno per giorno, tutti i file dei giorni che lo hanno superato: il "
        "registro, le copie conservate a parte, i visitatori attesi e gli appelli. Elimina chiede "
        "conferma e li cancella tutti, dopo averne annotato i soli conteggi anonimi nel file "
        "Statistiche.csv, quindi indica quanti registri giornalieri sono stati eliminati; Rimanda "
        "ripropone la domanda all'avvio successivo. Il registro del giorno non viene mai "
        "eliminato. Dalla stessa finestra si modifica e si stampa l'informativa sulla privacy da "
        "esporre alla reception e si consulta il registro delle modifiche, che annota ogni voce "
        "eliminata, ogni correzione dei dati di ingresso, ogni cambio della password o delle "
        "impostazioni e ogni registro eliminato, prima che la modifica avvenga: una modifica non "
        "portata a termine vi compare con la scritta esito non registrato. Le annotazioni di un "
        "giorno eliminato per la conservazione vengono cancellate con esso.");
}

// Opens with "Nella stessa finestra", which means the settings window only while this paragraph
// comes straight after SettingsParagraph. Put elsewhere, it would point the reader to whichever
// window was described last.
QString SharingParagraph()
{
    return QStringLiteral(
        "Nella stessa finestra, il gruppo Registro condiviso prepara l'uso di un unico registro "
        "da parte di più postazioni, per esempio due ingressi della stessa sede, attraverso un "
        "server PostgreSQL. Chi gestisce il server fornisce il suo nome, la porta, il database, "
        "il nome della postazione e tre file da copiare nella cartella del programma: il "
        "certificato, la chiave e l'autorità di certificazione. Prova connessione verifica "
        "subito questi dati e ne riporta l'esito sotto il pulsante, senza bloccare il "
        "programma. Finché la casella Condividi il registro con altre postazioni non è "
        "selezionata, la postazione lavora da sola come sempre.");
}

// Closes the Register topic and is not part of the start menu's list. It speaks of Presenti and of
// the roll call as known things, so it has to follow PresentParagraph and DeskParagraphs, which
// explain them.
QString NetworkParagraph()
{
    return QStringLiteral(
        "Dove più postazioni tengono un unico registro, ogni postazione vede le visite "
        "registrate da tutte: un visitatore entrato da un ingresso può uscire da un altro, e "
        "Presenti, l'appello e il riepilogo contano tutte le postazioni. Quello che fanno le "
        "altre postazioni compare nell'elenco entro pochi istanti, senza togliere la selezione. "
        "In basso, la scritta In rete indica che tutto è stato inviato al server; quando il "
        "server non è raggiungibile compare Fuori rete dalle, con l'ora e il numero di "
        "registrazioni da inviare: si continua a lavorare come sempre e le registrazioni "
        "partono da sole, una volta sola, appena il server torna raggiungibile. Se due "
        "postazioni correggono lo stesso dato della stessa visita resta la correzione più "
        "recente, e l'altra è annotata nel registro delle modifiche con il nome della "
        "postazione che l'aveva fatta.");
}

QString StatisticsParagraph()
{
    // The limits are part of the prose and not read from a constant: the last 30 days at first,
    // visits grouped by week beyond 92 days and by month beyond two years. By this wording 92 days
    // are still charted day by day and 93 by week. If the statistics window changes a limit, this
    // text does not follow.
    return QStringLiteral(
        "L'icona Statistiche, accanto a Impostazioni in basso nella schermata iniziale, mostra "
        "quante visite sono state registrate negli ultimi 30 giorni, oppure nel periodo indicato "
        "nei campi Dal giorno e Al giorno dopo aver premuto Aggiorna. Quattro grafici riportano "
        "le visite per giorno (per settimana oltre i 92 giorni, per mese oltre i due anni), gli "
        "ingressi per ora del giorno con l'ora di maggiore affluenza in evidenza, la media delle "
        "visite per giorno della settimana e la durata della permanenza; accanto compaiono il "
        "totale delle visite, i giorni con visite, la media per giorno, il giorno con più "
        "visite, la permanenza media, le visite senza uscita registrata e il confronto con il "
        "periodo precedente di uguale durata. Per i giorni già eliminati per la conservazione "
        "valgono i conteggi anonimi del file Statistiche.csv. Invio in uno dei due campi della "
        "data equivale ad Aggiorna; finché non si aggiorna, i dati del periodo precedente "
        "restano attenuati con l'avviso Premere Aggiorna per i dati del nuovo periodo. Una data "
        "si può digitare anche senza barre (01032026 oppure 010326). Mostra tabella sostituisce "
        "ogni grafico con la tabella dei suoi valori, che si percorre con la tastiera, e Mostra "
        "grafici torna ai grafici; con il tasto Tab anche ogni grafico, letto da un programma "
        "di sintesi vocale, ne annuncia i valori. Stampa porta grafici e dati su un foglio A4, "
        "Esporta immagine... li salva come immagine PNG ed Esporta CSV... salva i conteggi "
        "giorno per giorno per un foglio di calcolo.");
}

// Returns seventeen paragraphs, numbered here from 0. 0 and 1 present the program, 2 to 6 cover
// today's register, 7 to 10 the archive, 11 and 12 the USB stick and the password, 13 to 15
// settings, sharing and statistics, and 16 closes. Register takes 2 to 6 and Archive 7 to 10, so a
// paragraph inserted ahead of 10 means checking the numbers in their mid calls; one added after 10
// leaves both topics as they are.
QStringList StartMenuParagraphs()
{
    // Used twice in the list: at 4 for today's register, with a sentence added on checking the
    // visitor out, and at 9 unchanged for the archive, which is read-only. Both come from this one
    // string, so an edit here reaches the Register and Archive topics as well as the start menu's,
    // which shows it twice.
    const QString search = QStringLiteral(
        "Se l'elenco delle visite contiene un numero elevato di voci, è possibile rintracciare "
        "velocemente un visitatore nella lista utilizzando la funzione di ricerca presente "
        "nell'app. Basta digitare il testo da cercare (ad esempio il nominativo del visitatore o "
        "il numero del pass) nel campo di ricerca e premere Trova.");
    // Order matters inside the runs too. Paragraph 4 ends with "come descritto sopra", which
    // refers to the check-out steps in 3, and 8 begins with "La finestra che appare", the window
    // opened by the button named at the end of 7. The only placeholder is in 12, where arg puts
    // the initial password from BuildSettings, decoded as UTF-8, so the help follows that setting
    // without an edit here.
    return {
        QStringLiteral(
            "Accolix è un software studiato per rilevare i dati dei visitatori al loro arrivo e "
            "quando lasciano la sede e per conservare un archivio storico delle visite. Il "
            "programma si presta anche all'accoglienza di chi partecipa a convegni, assemblee o "
            "conferenze, perché registra l'ingresso e l'uscita di ciascun partecipante. È quindi "
            "utile sia alla reception di una sede aziendale sia al personale di accoglienza di una "
            "sede congressuale, per tenere traccia degli arrivi e delle partenze di visitatori o "
            "di partecipanti a riunioni, incontri informativi, congressi e presentazioni "
            "commerciali."),
        QStringLiteral(
            "Accolix mette a disposizione due app interagenti che consentono, rispettivamente, di "
            "rilevare gli ingressi e le uscite dei visitatori nella giornata corrente e di "
            "visualizzare e stampare lo storico delle visite registrate in un qualsiasi giorno."),
        QStringLiteral(
            "L'app Registro visite odierne è quella che l'operatore preposto alla ricezione dei "
            "visitatori deve usare per registrare l'ingresso e l'uscita di ogni persona. "
            "All'arrivo "
            "di un visitatore occorre premere il pulsante Registra ingresso e indicare, nella "
            "finestra che si apre, l'ora di arrivo, il nominativo del visitatore, il numero del "
            "pass consegnato ed eventuali note (ad esempio la targa dell'auto, il motivo della "
            "visita o un numero di cellulare), quindi premere Aggiungi voce all'elenco: i dati del "
            "visitatore compaiono in fondo all'elenco della giornata."),
        QStringLiteral(
            "Nel momento in cui il visitatore torna alla reception per riconsegnare il pass e "
            "lasciare la struttura, bisogna selezionare il suo nominativo nell'elenco dei "
            "visitatori, premere il pulsante Registra uscita, indicare l'ora di uscita facendo "
            "clic "
            "sull'icona della freccia presente a destra del corrispondente campo di testo e, "
            "infine, premere Aggiorna voce in elenco. Al momento della registrazione dell'uscita è "
            "ancora possibile modificare, correggere o completare i dati inseriti all'ingresso."),
        search +
            QStringLiteral(" Una volta selezionato il visitatore, se ne può registrare l'uscita "
                           "come descritto sopra."),
        QStringLiteral(
            "Il software permette anche di cancellare dall'elenco i dati di una visita se, per "
            "qualsiasi motivo, si ritiene che non sia utile conservarla in archivio. È sufficiente "
            "selezionare la visita con un clic e premere Elimina voce; questa funzione va usata "
            "con cautela, perché i dati cancellati non possono essere recuperati."),
        QStringLiteral(
            "Il pulsante Stampa riepilogo permette di ottenere su carta l'elenco completo delle "
            "entrate e delle uscite registrate nella giornata corrente. Per salvare il registro "
            "odierno basta uscire dalla schermata di lavoro con il pulsante Applica e chiudi."),
        QStringLiteral(
            "L'app Archivio storico visite mette a disposizione un ambiente di sola consultazione "
            "nel quale è possibile visualizzare il registro delle visite con riferimento a una "
            "qualsiasi data. Per consultare lo storico occorre selezionare la data di interesse e "
            "premere Visualizza riepilogo visite giornaliere."),
        QStringLiteral(
            "La finestra che appare mostra in ordine cronologico tutte le visite registrate nel "
            "giorno selezionato. Trattandosi di un ambiente di sola consultazione, le voci "
            "dell'elenco non possono essere modificate."),
        search,
        QStringLiteral(
            "Il pulsante Stampa riepilogo presente in calce all'elenco delle visite permette di "
            "ottenere su carta l'elenco completo delle entrate e delle uscite registrate nella "
            "data selezionata. Il pulsante Chiudi riporta alla schermata iniziale del programma."),
        QStringLiteral(
            "Accolix può essere utilizzato anche su chiavetta USB. È sufficiente copiare la "
            "cartella del programma su una chiavetta e fare doppio clic sull'icona "
            "dell'applicazione per avviarlo; copiare la cartella su un dispositivo esterno è anche "
            "il modo più rapido per fare una copia di sicurezza di tutti i registri."),
        QStringLiteral(
            "L'accesso al software è protetto da una password aggiornabile dall'utente che può "
            "essere cambiata tutte le volte che si desidera. Per il primo accesso occorre digitare "
            "la password iniziale \"%1\", senza le virgolette.")
            .arg(QString::fromUtf8(BuildSettings::InitialPassword)),
        SettingsParagraph(),
        SharingParagraph(),
        StatisticsParagraph(),
        QStringLiteral(
            "Accolix è quindi l'applicazione ideale per chiunque abbia bisogno di rilevare la "
            "presenza temporanea di ospiti e persone esterne nell'ambito di una realtà lavorativa "
            "o di un contesto culturale. L'utente resterà piacevolmente sorpreso da quanto poco "
            "tempo occorra per imparare a usarlo."),
    };
}

// Completes the Archive topic after the run taken from the start menu's list. The search comes
// first because the export paragraph refers back to the visits found with it. The start menu topic
// does not include these two, so of the three topics only the archive's describes the search
// across days.
QStringList ArchiveSearchParagraphs()
{
    return {
        QStringLiteral(
            "Per sapere in quali giorni un visitatore è stato presente non occorre aprire le "
            "giornate una per una: nella schermata di scelta della data basta premere Cerca, "
            "oppure i tasti Ctrl+F. "
            "Nella finestra che si apre occorre digitare il testo da cercare (ad esempio il "
            "nominativo del visitatore o il numero del pass), indicare il primo e l'ultimo giorno "
            "del periodo, al massimo dieci anni, e premere Cerca: compaiono tutte le visite che "
            "contengono il testo, ciascuna preceduta dalla data del giorno, con il numero delle "
            "visite e dei giorni trovati. Una ricerca lunga mostra una barra di avanzamento e si "
            "può interrompere con Annulla, conservando le visite trovate fino a quel momento; il "
            "pulsante Stampa mette su carta l'elenco delle visite trovate."),
        QStringLiteral(
            "Il pulsante Esporta CSV... permette di salvare le visite della giornata visualizzata, "
            "oppure quelle trovate con la ricerca, in un file che si apre direttamente con un "
            "foglio di calcolo. Il programma propone un nome per il file nella cartella Documenti "
            "(o, dove questa manca, nella cartella personale dell'utente); "
            "nel file ogni visita occupa una riga, con la data, l'ora di ingresso, il nominativo, "
            "il numero del pass, l'ora di uscita e le note in colonne separate."),
    };
}

// Comes directly after the paragraphs on today's register, since it builds on the check-out they
// describe, and before DeskParagraphs, which places its Attesi label next to the Presenti one
// introduced here.
QString PresentParagraph()
{
    return QStringLiteral(
        "In caso di emergenza è importante sapere in ogni momento chi si trova ancora all'interno "
        "della sede. Il numero dei visitatori presenti, cioè di quelli di cui non è ancora stata "
        "registrata l'uscita, compare in alto a destra, nella fascia del titolo, e si aggiorna a "
        "ogni ingresso, uscita o eliminazione. Un clic su Presenti, oppure la combinazione di "
        "tasti Ctrl+E, apre l'elenco dei visitatori ancora presenti: un doppio clic su un "
        "nominativo lo seleziona nel registro, così da poterne registrare subito l'uscita, e il "
        "pulsante Registra uscita apre direttamente la registrazione dell'uscita del visitatore "
        "selezionato, mentre il pulsante Stampa elenco porta su carta l'elenco da usare al punto "
        "di raccolta, con una casella da spuntare accanto a ogni persona.");
}

// Returns four paragraphs that Register appends after PresentParagraph. The second goes on with
// the list of expected visitors opened in the first, and the third starts the roll call from the
// list of people present that PresentParagraph describes, so neither reads well if moved ahead of
// these.
QStringList DeskParagraphs()
{
    return {
        QStringLiteral(
            "Per un convegno o per gli appuntamenti della giornata si può preparare l'elenco dei "
            "visitatori attesi. La scritta Attesi, nella fascia del titolo accanto a Presenti, "
            "indica quanti visitatori attesi non sono ancora entrati; un clic sulla scritta, "
            "oppure la combinazione di tasti Ctrl+T, apre l'elenco. Il pulsante Importa elenco... "
            "legge un file CSV o di testo preparato con un foglio di calcolo, con il nominativo "
            "nella prima colonna e una nota facoltativa nella seconda, separate da punto e "
            "virgola, virgola o tabulazione. All'arrivo di un visitatore atteso basta un doppio "
            "clic sul suo nominativo, oppure Registra ingresso: si apre la registrazione "
            "dell'ingresso con il nominativo e la nota già compilati, pronta per il numero del "
            "pass. Anche digitando nel campo Visitatore compaiono i nominativi attesi che "
            "contengono il testo digitato."),
        QStringLiteral(
            "Con molti visitatori attesi il campo Cerca, in cima all'elenco, mostra solo quelli "
            "il cui nominativo o la cui nota contengono il testo digitato; il tasto Esc lo "
            "svuota. Si possono selezionare più nominativi insieme, con il tasto Ctrl o Maiusc: "
            "Registra ingresso chiede allora conferma, ad esempio Registrare l'ingresso di 3 "
            "visitatori?, e registra in un colpo solo l'ingresso di tutti, all'ora attuale e "
            "senza numero di pass. Stampa badge... stampa in una sola volta, in ordine "
            "alfabetico, i badge dei visitatori selezionati o di tutti quelli attesi: le "
            "tessere dieci per foglio A4, le etichette una per etichetta."),
        QStringLiteral(
            "Durante un'evacuazione, nell'elenco dei presenti il pulsante Appello avvia l'appello "
            "al punto di raccolta: il programma chiede se si tratta di un'esercitazione o di "
            "un'emergenza, e Annulla, il tasto Esc o la chiusura della domanda non avviano "
            "nulla. Si spunta poi la casella di ogni persona rilevata; gli ingressi e le uscite "
            "registrati nel frattempo aggiornano l'elenco, che in alto indica se si tratta di "
            "un'esercitazione o di un'emergenza. Termina appello chiede conferma, perché i "
            "visitatori non spuntati restano segnati come non trovati, poi stampa l'esito, con i "
            "rilevati e i non rilevati, e lo conserva in un file di testo nella cartella del "
            "programma. Ogni spunta viene salvata subito: dopo una chiusura improvvisa del "
            "programma l'appello prosegue da dove era rimasto."),
        QStringLiteral(
            "Per stampare il badge di un visitatore basta selezionarne la voce e premere i tasti "
            "Ctrl+B, oppure scegliere Stampa badge dal menu che compare con il tasto destro del "
            "mouse. Nella finestra di stampa, sotto la stampante, si sceglie il formato: "
            "etichetta da 89 × 36 mm o tessera da 86 × 54 mm; il programma ricorda la stampante "
            "e il formato usati l'ultima volta. Un nominativo lungo si rimpicciolisce e, se "
            "occorre, va su due righe."),
    };
}

// Puts the separator only between paragraphs: three paragraphs get two separators, one gets none,
// and an empty list gives an empty body. Each separator is two CR LF pairs, the first ending the
// paragraph and the second making the empty line.
QString Join(const QStringList& paragraphs)
{
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

Topic StartMenu()
{
    return {QStringLiteral("Uno sguardo a Accolix."), Join(StartMenuParagraphs())};
}

Topic Register()
{
    // mid(2, 5) copies positions 2 to 6, from the arrival of a visitor to the printed summary of
    // today. The << operators then append to that temporary list: one paragraph, the four of
    // DeskParagraphs and one more, so the body has 5 + 1 + 4 + 1 = 11 paragraphs. The base list is
    // built anew on each call, so nothing shared is changed.
    return {QStringLiteral("Applicazione Registro visite odierne."),
            Join(StartMenuParagraphs().mid(2, 5)
                 << PresentParagraph() << DeskParagraphs() << NetworkParagraph())};
}

Topic Archive()
{
    // mid(7, 4) copies positions 7 to 10, from choosing the date to the printed summary of that
    // day, and the two archive paragraphs make six. A count of 5 would bring in the USB stick
    // paragraph at 11, and a start of 6 the one on printing today's register. mid does not fail
    // when the list is too short but returns fewer paragraphs, so a wrong number shows up only in
    // the text.
    return {QStringLiteral("Applicazione Archivio storico visite."),
            Join(StartMenuParagraphs().mid(7, 4) + ArchiveSearchParagraphs())};
}

} // namespace HelpTopics
