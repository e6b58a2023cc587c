// Runs a generated object-list script with a stub XobjectListInit and prints, as JSON, the page
// index and every entry of G_objectList with all of its fields.
const fs = require ('fs');
const vm = require ('vm');

const context = { initCalls: 0 };
context.XobjectListInit = function () { context.initCalls++; };
vm.createContext (context);
vm.runInContext (fs.readFileSync (process.argv[2], 'utf8'), context);
context.XscreenInit();

const entries = [];
for (let i = 0; i < context.G_objectList.length; ++i)
    entries.push (context.G_objectList[i] === undefined ? null : context.G_objectList[i]);
process.stdout.write (JSON.stringify ({ pageIndex: context.G_pageIndex, initCalls: context.initCalls, entries: entries }));
