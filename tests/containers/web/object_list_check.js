// Runs a generated object-list script with a stub XobjectListInit and prints, as JSON, the
// page index, the list's length, how often the stub ran and the entries' texts.
const fs = require ('fs');
const vm = require ('vm');

const context = { initCalls: 0 };
context.XobjectListInit = function () { context.initCalls++; };
vm.createContext (context);
vm.runInContext (fs.readFileSync (process.argv[2], 'utf8'), context);
context.XscreenInit();

const list = context.G_objectList;
const entries = [];
for (let i = 0; i < list.length; ++i)
{
    const e = list[i];
    entries.push (e === undefined ? null
                                  : { type: e.objType, name: e.objName, label: e.objLabel === undefined ? null : e.objLabel,
                                      x: e.x, y: e.y, width: e.width, height: e.height, parameters: e.numParam === undefined ? null : e.numParam });
}
process.stdout.write (JSON.stringify ({ pageIndex: context.G_pageIndex, length: list.length,
                                        initCalls: context.initCalls, entries: entries }));
