/*
 * Table-driven tests for EventLogXml. parseEvent turns one event's XML into a TimedEvent holding
 * epoch seconds and an event ID, or into nothing. queriedEventIds lists the event IDs named in an
 * XPath-style query.
 */
#include "platform/EventLogXml.h"

#include <QtTest>

// Reading events rendered as XML, the one path for the Windows event log API and exported log files.
class TestEventLogXml : public QObject {
    Q_OBJECT

private slots:
    void parseEvent_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<int>("eventId");
        // Seconds since the Unix epoch; fractions of a second are dropped in every valid row.
        const qint64 t = 1499879788; // 2017-07-12T17:16:28Z
        QTest::newRow("single quotes, as the system renders")
            << "<Event><System><Provider Name='EventLog'/><EventID>42</EventID>"
               "<TimeCreated SystemTime='2017-07-12T17:16:28.2141616Z'/></System></Event>"
            << true << t << 42;
        // The Qualifiers attribute is ignored, and only the element's text is read as the ID.
        QTest::newRow("qualifiers on the identifier")
            << "<Event><System><EventID Qualifiers='16384'>6005</EventID>"
               "<TimeCreated SystemTime='2017-07-12T17:16:28.214Z'/></System></Event>"
            << true << t << 6005;
        QTest::newRow("double quotes, as exported files render")
            << "<Event xmlns=\"http://schemas.microsoft.com/win/2004/08/events/event\"><System>"
               "<EventID Qualifiers=\"32768\">6006</EventID><TimeCreated "
               "SystemTime=\"2017-07-12T17:16:28.214161600Z\"/>"
               "</System></Event>"
            << true << t << 6006;
        // A time with no zone is read as UTC and gives the same seconds.
        QTest::newRow("no fraction, no zone")
            << "<EventID>107</EventID><TimeCreated SystemTime='2017-07-12T17:16:28'/>" << true << t << 107;
        // Only the first SystemTime attribute counts; a later one in another element is ignored.
        QTest::newRow("first time wins")
            << "<EventID>4800</EventID><TimeCreated SystemTime='2017-07-12T17:16:28Z'/><Data "
               "SystemTime='2020-01-01T00:00:00Z'/>"
            << true << t << 4800;
        QTest::newRow("no identifier") << "<TimeCreated SystemTime='2017-07-12T17:16:28Z'/>" << false << qint64(0) << 0;
        QTest::newRow("no time") << "<EventID>42</EventID>" << false << qint64(0) << 0;
        QTest::newRow("unreadable time") << "<EventID>42</EventID><TimeCreated SystemTime='yesterday'/>" << false
                                         << qint64(0) << 0;
        // The opening and closing quotes must match, or the time is not found.
        QTest::newRow("mixed quotes") << "<EventID>42</EventID><TimeCreated SystemTime='2017-07-12T17:16:28Z\"/>"
                                      << false << qint64(0) << 0;
        // An ID that does not fit in an int rejects the event instead of being cut short.
        QTest::newRow("identifier too large")
            << "<EventID>99999999999</EventID><TimeCreated SystemTime='2017-07-12T17:16:28Z'/>" << false << qint64(0)
            << 0;
        // The element name must match exactly, so EventIDs does not count as EventID.
        QTest::newRow("similar element name")
            << "<EventIDs>42</EventIDs><TimeCreated SystemTime='2017-07-12T17:16:28Z'/>" << false << qint64(0) << 0;
    }
    void parseEvent()
    {
        QFETCH(QString, xml);
        QFETCH(bool, valid);
        QFETCH(qint64, time);
        QFETCH(int, eventId);
        // The time and ID are compared only when parsing succeeds.
        const std::optional<TimedEvent> event = EventLogXml::parseEvent(xml);
        QCOMPARE(event.has_value(), valid);
        if (valid) {
            QCOMPARE(event->time, time);
            QCOMPARE(event->eventId, eventId);
        }
    }

    void queriedEventIds_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("security") << "*[System[(EventID=4800 or EventID=4801)]]" << QList<int>{4800, 4801};
        QTest::newRow("system") << "*[System[(EventID=6005 or EventID=6006 or EventID=42 or EventID=107)]]"
                                << QList<int>{6005, 6006, 42, 107};
        // Spaces around the equals sign are accepted, and repeated IDs appear once.
        QTest::newRow("spaces and repeats") << "*[System[(EventID = 42 or EventID=42)]]" << QList<int>{42};
        // A query with no EventID clause gives an empty list.
        QTest::newRow("nothing selected") << "*" << QList<int>{};
    }
    void queriedEventIds()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, ids);
        QCOMPARE(EventLogXml::queriedEventIds(query), ids);
    }
};

// No widgets are needed, so a core application is enough.
QTEST_GUILESS_MAIN(TestEventLogXml)
#include "tst_eventlogxml.moc"
