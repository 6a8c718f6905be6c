/*
 * Checks ModelListClass and ViewSettings with Qt Test. A new list starts with a root model named
 * "Scene" at index 0; appended models are attached under that root or under a given source model,
 * which is then hidden. The current index, removal and tree-item selection are checked together
 * with the updateList and _repaint signals. The last test pins the values a ViewSettings object
 * holds right after construction.
 */
#include "model/modellistclass.h"
#include "model/viewsettings.h"

#include <QTreeWidget>
#include <QtTest>

class TestModelList : public QObject
{
    Q_OBJECT
private slots:
    void freshListHoldsTheScene()
    {
        ModelListClass list;
        // The root scene has no parent and no blocks, and it is the current model.
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.currentIndex(), 0);
        QCOMPARE(list.first()->name, QString("Scene"));
        QCOMPARE(list.first()->fileName, QString("Scene"));
        QVERIFY(list.first()->parent == nullptr);
        QVERIFY(list.first()->meshes.empty() && list.first()->grids.empty());
        QCOMPARE(list.current(), list.first());
        // at() returns nullptr for indices past either end.
        QVERIFY(list.at(1) == nullptr);
        QVERIFY(list.at(-1) == nullptr);
    }

    void setCurrentClamps_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        // The list holds the scene and two models, indices 0..2: -5 clamps to 0 and 99 to the last
        // index, 2.
        QTest::newRow("negative") << -5 << 0;
        QTest::newRow("inside") << 1 << 1;
        QTest::newRow("beyond") << 99 << 2;
    }

    void setCurrentClamps()
    {
        QFETCH(int, index);
        QFETCH(int, expected);
        ModelListClass list;
        list.append(new ModelClass);
        list.append(new ModelClass);
        QSignalSpy updates(&list, &ModelListClass::updateList);
        list.setCurrent(index);
        QCOMPARE(list.currentIndex(), expected);
        // updateList is emitted once per call, clamped or not.
        QCOMPARE(updates.count(), 1);
    }

    void setCurrentModel()
    {
        ModelListClass list;
        auto *m = new ModelClass;
        list.append(m);
        list.setCurrentModel(m);
        QCOMPARE(list.currentIndex(), 1);
        ModelClass stranger;
        QSignalSpy updates(&list, &ModelListClass::updateList);
        // A model not in the list selects index 0 and still emits updateList once.
        list.setCurrentModel(&stranger);
        QCOMPARE(list.currentIndex(), 0);
        QCOMPARE(updates.count(), 1);
    }

    void appendWithParentHidesIt()
    {
        ModelListClass list;
        auto *source = new ModelClass;
        list.append(source);
        // Without a source, the model is attached as a child of the scene.
        QCOMPARE(source->parent, list.first());
        QCOMPARE(list.first()->children, QList<ModelClass *>{source});

        QSignalSpy updates(&list, &ModelListClass::updateList);
        QSignalSpy repaints(&list, &ModelListClass::_repaint);
        auto *result = new ModelClass;
        // With a source, the new model is attached under it and the source is hidden, causing one
        // repaint and one list update; the current index stays at 0.
        list.append(result, source);
        QCOMPARE(result->parent, source);
        QVERIFY(!source->isVisible());
        QCOMPARE(repaints.count(), 1);
        QCOMPARE(updates.count(), 1);
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.currentIndex(), 0);

        result->switchVisible(); // any model's visibility change repaints
        QCOMPARE(repaints.count(), 2);
    }

    void remove()
    {
        ModelListClass list;
        auto *a = new ModelClass;
        auto *b = new ModelClass;
        list.append(a);
        list.append(b);
        // Out-of-range indices are ignored, leaving all three models.
        list.remove(7);
        list.remove(-1);
        QCOMPARE(list.count(), 3);
        // Removing index 1 drops a from the list and from the scene's children, and b moves up to
        // index 1.
        list.remove(1);
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.at(1), b);
        QCOMPARE(list.first()->children, QList<ModelClass *>{b});
        QCOMPARE(list.indexOf(b), 1);
    }

    void selectionFollowsTheTree()
    {
        QTreeWidget tree; // the owner of the items; outlives the list
        ModelListClass list;
        auto *parent = new ModelClass;
        auto *child = new ModelClass;
        list.append(parent);
        list.append(child, parent);
        // Without tree items no model counts as selected.
        QVERIFY(!list.isSelected(child));

        parent->treeItem = new QTreeWidgetItem(&tree);
        child->treeItem = new QTreeWidgetItem(parent->treeItem);
        // Index 2 is the child; it reads as selected once its parent's item is, though its own
        // item is not.
        QVERIFY(!list.isSelectedAt(2));
        parent->treeItem->setSelected(true);
        QVERIFY(list.isSelectedAt(2));
        QVERIFY(list.isSelected(parent));
        QVERIFY(!list.isSelected(list.first()));
        // An index past the list is not selected.
        QVERIFY(!list.isSelectedAt(5));

        QTreeWidgetItem loose;
        loose.setSelected(true);
        ModelClass outside;
        outside.treeItem = &loose; // not in a tree widget: not selected
        QVERIFY(!list.isSelected(&outside));
    }

    // Values at construction; two of them differ from the settings file's defaults.
    void viewSettingsAtConstruction()
    {
        const ViewSettings s;
        QCOMPARE(s.pointThickness, 4);
        QCOMPARE(s.selPointThickness, 8);
        QCOMPARE(s.boundLineThickness, 3);
        QCOMPARE(s.printingQuality, 4);
        QVERIFY(s.selAllPoints);
        QVERIFY(!s.selVisiblePrims);
        QVERIFY(!s.isBSPenable);
        QVERIFY(s.saveColorAsMat && s.saveMatInOFF && s.scaleToScreen && s.autocenter);
        QVERIFY(s.loadAsCellFunc && s.onlyIntersectPlane && s.func_isolines);
        QCOMPARE(s.language, 1);
        QCOMPARE(s.join, 0);
        QCOMPARE(s.isoline_V, 0.8f);
        QCOMPARE(s.isoline_width, 1);
        QVERIFY(!s.grayScaleTexture);
        // All twelve colour names start empty.
        const QString names[12] = {s.colors.points,        s.colors.edges,
                                   s.colors.background,    s.colors.frontFaces,
                                   s.colors.backFaces,     s.colors.boundaryEdges,
                                   s.colors.selection,     s.colors.axis,
                                   s.colors.clipPlane,     s.colors.selectionEdges,
                                   s.colors.pointCell,     s.colors.isolines};
        for (const QString &n : names)
            QVERIFY(n.isEmpty());
    }
};

QTEST_MAIN(TestModelList)
#include "tst_modellist.moc"
